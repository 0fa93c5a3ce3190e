#pragma once
#include <string>

namespace wrapper {

class IShell;

// The bonus pages' exports: music and concept art copied into the documents folder,
// a wallpaper set on the desktop. Files ship in folders beside the program.
class CBonusExport {
public:
    CBonusExport(IShell& shell, std::string programFolder) : m_Shell(shell), m_ProgramFolder(std::move(programFolder)) {}

    // Tab "i_mc_music" or "i_mc_sketches"; an earlier export is never overwritten.
    bool saveBonus(const std::string& tab, const std::string& page);
    // The wallpaper for the display size W x H.
    bool setBonusWallpaper(const std::string& page, int displayWidth, int displayHeight);
    // Style 0 tiles, 1 centres, 2 stretches, anything else fills.
    bool SetDesktopWallpaper(const std::string& fileName, int style, int x, int y);

    // "1200_960", "1200_800", "1024_768" or "800_600".
    static std::string WallpaperSizeName(int displayWidth, int displayHeight);
    // A page from the movie is one plain file-name part.
    static bool IsPlainPage(const std::string& page);

private:
    IShell& m_Shell;
    std::string m_ProgramFolder;
};

} // namespace wrapper
