#pragma once
#include <string>

namespace wrapper {

// The movie's save files: where they live, the two the wrapper creates itself, and the
// data and delete commands. Names from the movie never leave the folder.
class CSaveFolder {
public:
    // `applicationPath` := base + "/Pelbrook/" + saveDirName + "/SAVE/", each level made
    // for the user alone when missing. False when a level cannot be made, or when the
    // folder would lie outside the data folder (see Outside; nothing is made then).
    bool Prepare(const std::string& base, const std::string& saveDirName);
    // Ends in "/".
    const std::string& Path() const { return m_Path; }
    // Why the last Prepare refused the folder as lying outside the data folder; empty
    // when it did not.
    const std::string& Outside() const { return m_Outside; }

    // The data folder every save folder stays in: base + "/Pelbrook".
    static std::string DataFolder(const std::string& base);
    // True, with the reason, when base + "/Pelbrook/" + saveDirName + "/SAVE" would lie
    // outside the data folder: an absolute name or one with a drive, ".." parts that
    // climb out, or a level that exists and leads out (through a link).
    static bool LeavesDataFolder(const std::string& base, const std::string& saveDirName, std::string& why);

    // "players" with its default line when it is missing.
    bool WriteDefaultPlayers();
    // The text of "options" (written with its default first when missing) and of
    // "players": their lines, each followed by CR LF. False when unreadable.
    bool ReadOptions(std::string& text);
    bool ReadPlayers(std::string& text);

    // The data command: stores the payload in the file its fileName names.
    bool StoreData(const std::string& payload);
    // What the last failed read or save of a save file met, for the player: "the save
    // file <path> is a folder"; empty when none failed.
    const std::string& Problem() const { return m_Problem; }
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
    std::string m_Outside;
    std::string m_Problem;
};

} // namespace wrapper
