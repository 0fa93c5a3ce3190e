#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace kt::core {
class CXmlWriter;
}

namespace game {

// The files the players keep in the saves folder: "<uid>.prf" per player,
// "settings.xml", and each player's save "<uid>.save" with its copy "<uid>.save.bp".
// Paths, the listing, writing and removing; what each file holds is its reader's.
class CPlayerFiles {
public:
    static constexpr const char* kProfileSuffix = ".prf";
    static constexpr const char* kSaveSuffix = ".save";
    static constexpr const char* kBackupSuffix = ".save.bp";
    static constexpr const char* kSettingsFile = "settings.xml";

    // The folder is made (for the user alone) when missing, and narrowed when an earlier
    // build opened it to others.
    explicit CPlayerFiles(const std::string& folder);

    const std::string& GetFolder() const { return m_Folder; }
    // The folder exists and may be written.
    bool IsWritable() const { return m_Writable; }
    // The folder, its separator, then the name.
    std::string PathOf(const std::string& fileName) const;

    // The uid a player file's name gives ("<uid>.prf", "<uid>.save", "<uid>.save.bp"),
    // or empty when the name is not one.
    static std::string UidOfFileName(const std::string& fileName, const char* suffix);
    // Everything named "*.prf" (a folder or a link among them), in name order.
    std::vector<std::string> ListProfileFiles() const;
    // The uids of the saves and their copies, each once, in order.
    std::vector<std::string> ListSaveUids() const;
    // Something of that uid lies in the folder.
    bool HoldsFilesOf(const std::string& uid) const;
    // The uid's save or its copy lies in the folder (a folder or a link in its place too).
    bool HoldsSaveOf(const std::string& uid) const;

    // Writes the file unless this object last wrote it with these very bytes and it is
    // still there: every save writes the players' files, most often unchanged.
    bool WriteChanged(const std::string& path, const kt::core::CXmlWriter& writer);

    // Removes the player's save, its copy, then the profile, once it is known that each
    // can go: nothing of a player is removed while one of them cannot be (a folder with
    // something in it in its place, a folder the game may not write). False, with the
    // player told why (and what went where a removal failed after the check), when the
    // player stays.
    bool RemovePlayer(const std::string& uid, const std::string& name);

private:
    // Something named the uid and one of the suffixes lies in the folder.
    bool HoldsAnyOf(const std::string& uid, std::initializer_list<const char*> suffixes) const;
    // The names in the folder, in order.
    std::vector<std::string> FileNames() const;

    std::string m_Folder;
    bool m_Writable = false;
    std::map<std::string, std::string> m_Written; // path -> the bytes last written there
};

} // namespace game
