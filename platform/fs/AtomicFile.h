#pragma once
#include <cstddef>
#include <string>

namespace kt::platform {

// Who may read a file the writers below make: the user alone (the game's own files), or
// whoever the umask lets (what the content authors' tools make, to ship with a game).
enum class NewFileMode { kUserOnly, kFromUmask };

// Writes the bytes to a new temporary file of a unique name in the target's folder
// (created exclusively, mode 0600 or the umask's, never through a link), flushes it to
// the disk, renames it over the target and flushes the folder, so a crash or a full disk
// mid-save leaves the old file whole. A link planted at the target is replaced, not
// followed. On failure returns false and fills error with what went wrong.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error,
                         NewFileMode mode = NewFileMode::kUserOnly);

// Like WriteFileAtomically, but never replaces: false (error "exists") when the target
// is already there, even when it appeared meanwhile. The new file is whole or absent.
bool WriteNewFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// Like WriteFileAtomically, and the file it replaces becomes backupPath: the bytes go to
// a new temporary file beside path (flushed), the current file replaces the backup
// atomically (through a hard link, so path never goes missing), the temporary is renamed
// over path and the folder is flushed. At every instant path or backupPath holds a whole
// file, and a failure changes neither. Without a current regular file the backup is
// left alone; when path and backupPath are two names of one file (a write killed
// midway), that file stays as the backup.
bool ReplaceFileKeepingBackup(const std::string& path, const std::string& backupPath, const void* data, size_t size,
                              std::string& error);

// Removes the file and flushes its folder, so the removal outlives a crash; false, with
// why in error, when it cannot be removed (or is not there).
bool RemoveFileDurably(const std::string& path, std::string& error);

// Moves whatever is at path (a file, a folder, a link: never followed) to aside, or to
// "<aside>.2", "<aside>.3" ... when that is taken, so nothing set aside earlier is
// replaced; the name it took in movedTo. False, with why in error, when path is not
// there or cannot be moved.
bool MoveAside(const std::string& path, const std::string& aside, std::string& movedTo, std::string& error);

// Removes what writers above left in the folder and the folders under it when they were
// killed midway: regular files named "<name>.tmp-XXXXXX" (and the backup's second name
// "<name>.tmp-XXXXXX.bp"). Call it before anything writes there. Links are neither
// followed nor removed. The number of files removed.
int RemoveStaleTemporaries(const std::string& folder);

// Crash tests: the process ends by SIGKILL just before the operation-th file operation
// (creating, writing, flushing, closing, linking, renaming, removing) of the writers
// above, counted from this call; 0 disarms. The count goes on either way.
void SetFileFaultPoint(int operation);
int GetFileOperationCount();

} // namespace kt::platform
