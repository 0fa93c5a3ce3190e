#pragma once
#include <string>

namespace wrapper {

// The movie's save files: where they live, the two the wrapper creates itself, and the
// data and delete commands. Names from the movie never leave the folder.
class CSaveFolder {
public:
    // `applicationPath` := base + "/Pelbrook/" + saveDirName + "/SAVE/", each level made
    // for the user alone when missing. False when a level cannot be made.
    bool Prepare(const std::string& base, const std::string& saveDirName);
    // Ends in "/".
    const std::string& Path() const { return m_Path; }

    // "players" with its default line when it is missing.
    bool WriteDefaultPlayers();
    // The text of "options" (written with its default first when missing) and of
    // "players": their lines, each followed by CR LF. False when unreadable.
    bool ReadOptions(std::string& text);
    bool ReadPlayers(std::string& text);

    // The data command: stores the payload in the file its fileName names.
    bool StoreData(const std::string& payload);
    // The delete command; a missing file is no failure.
    bool Delete(const std::string& name);

    // The file for a name from the movie: "\" read as "/", every part neither empty nor
    // "." nor "..", no NUL, no part a symbolic link. False, with the reason, otherwise.
    static bool ResolveName(const std::string& folder, const std::string& name, std::string& path,
                            std::string& why);
    // The name a data payload gives: after the first "fileName=&quot;" up to the next
    // "&". False when the payload names none.
    static bool FindDataName(const std::string& payload, std::string& name);

private:
    bool ReadSaveText(const std::string& name, std::string& text);
    bool WriteSaveText(const std::string& path, const std::string& text);

    std::string m_Path;
};

} // namespace wrapper
