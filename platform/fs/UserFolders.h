#pragma once
#include <string>

// The user's own folders, in place of the shell's special-folder lookups.
namespace kt::platform {

// The home folder: $HOME, else the password database's entry. False when neither is known.
bool GetHomeFolder(std::string& folder);

// Per-user application data: $XDG_DATA_HOME when it is an absolute path, else
// "$HOME/.local/share".
bool GetUserDataFolder(std::string& folder);

// The documents folder: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR in "user-dirs.dirs"
// of $XDG_CONFIG_HOME (or "$HOME/.config"), else "$HOME/Documents".
bool GetDocumentsFolder(std::string& folder);

// Makes the folder with all missing parents, each new one for the user alone (0700).
// Folders that exist keep their permissions. True when the folder exists afterwards.
bool CreateUserFolder(const std::string& path);

// The folder exists and this process may make files in it.
bool IsWritableFolder(const std::string& path);

// The folder holding the running program, without a trailing "/".
bool GetProgramFolder(std::string& folder);

} // namespace kt::platform
