/*
 * Copies bonus files from the program's folder into the user's documents folder and sets a bonus
 * wallpaper through the shell. A page name is checked before it becomes part of a path, and the
 * source file is checked before the export is written or the desktop changed. Failures return
 * false and are logged here, except a wallpaper that the shell refuses.
 */
#include "wrapper/src/BonusExport.h"

#include "core/diag/Log.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/DiskPath.h"
#include "platform/fs/UserFolders.h"
#include "wrapper/src/Host.h"
#include "wrapper/src/TextLines.h"

#include <filesystem>
#include <system_error>

namespace wrapper {
namespace {

using kt::core::CLog;
using kt::core::LogError;
using kt::core::LogInfo;
using kt::core::LogWarning;

constexpr const char* kChannel = "wrapper";

// The error_code overload makes a path that cannot be examined come back as false instead of
// throwing.
bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A bonus file the program ships is absent or damaged: the player asked for it.
void TellBonusFileUnread(const std::string& path, const char* effect)
{
    // When no particular problem is found, the general wording keeps the log line complete.
    std::string problem = FindReadProblem(path);
    if (problem.empty())
        problem = "cannot be read";
    CLog::Instance().Print(kChannel, LogError, "bonus file %s %s: %s", path.c_str(), problem.c_str(), effect);
}

} // namespace

bool CBonusExport::IsPlainPage(const std::string& page)
{
    // The explicit length 3 keeps the zero byte in the search set; without it the string would end
    // before that byte. "track01" passes, "../x" and an empty page do not.
    return !page.empty() && page != "." && page != ".." && page.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string CBonusExport::WallpaperSizeName(int width, int height)
{
    // Each later test overrides the earlier ones, so they must run from large to small. 1280 x
    // 1024 keeps 1200_960, 1200 x 900 gives 1200_800, and 800 x 600 passes all three tests and
    // ends as 800_600.
    std::string size = "1200_960";
    if (width <= 1200 && height < 960)
        size = "1200_800";
    if (width <= 1024)
        size = "1024_768";
    if (width <= 800)
        size = "800_600";
    return size;
}

bool CBonusExport::saveBonus(const std::string& tab, const std::string& page)
{
    std::string documents;
    if (!m_Shell.GetDocumentsFolder(documents)) {
        CLog::Instance().Print(kChannel, LogWarning, "bonus not saved: Could not find MyDocuments folder location.");
        return false;
    }
    if (!IsPlainPage(page)) {
        CLog::Instance().Print(kChannel, LogWarning, "bonus page \"%s\" refused: not a plain file name", page.c_str());
        return false;
    }
    const std::string target = documents + "/Mirewood Chronicles CE";
    // The documents folder itself may be missing in a new account.
    if (!kt::platform::CreateUserFolder(target)) {
        CLog::Instance().Print(kChannel, LogWarning, "cannot make the bonus folder %s", target.c_str());
        return false;
    }
    std::string fileName, sourceFolder, subfolder;
    // The tab decides the extension, the source folder and the target subfolder together:
    // "i_mc_sketches" with page "a1" reads BONUS/SKETCHES/a1.jpg in the program folder and writes
    // a1.jpg into Concept Art.
    if (tab == "i_mc_music") {
        fileName = page + ".mp3";
        sourceFolder = "MUSIC/";
        subfolder = "/Music";
    } else if (tab == "i_mc_sketches") {
        fileName = page + ".jpg";
        sourceFolder = "BONUS/SKETCHES/";
        subfolder = "/Concept Art";
    } else {
        CLog::Instance().Print(kChannel, LogWarning, "bonus tab \"%s\" unknown: nothing saved", tab.c_str());
        return false;
    }
    const std::string folder = target + subfolder;
    if (!kt::platform::IsDirectory(folder) && !kt::platform::CreateUserFolder(folder)) {
        CLog::Instance().Print(kChannel, LogWarning, "cannot make the bonus folder %s", folder.c_str());
        return false;
    }
    const std::string source = m_ProgramFolder + "/" + sourceFolder + fileName;
    std::string bytes;
    // The whole source is read before the target file is started, so an unreadable one leaves no
    // partial copy.
    if (!IsRegularFile(source) || !ReadFileBytes(source, bytes)) {
        TellBonusFileUnread(source, "nothing saved");
        return false;
    }
    std::string error;
    if (!kt::platform::WriteNewFileAtomically(folder + "/" + fileName, bytes.data(), bytes.size(), error)) {
        CLog::Instance().Print(kChannel, LogWarning, "bonus not saved: %s", error.c_str());
        return false;
    }
    CLog::Instance().Print(kChannel, LogInfo, "bonus saved: %s/%s", folder.c_str(), fileName.c_str());
    return true;
}

bool CBonusExport::setBonusWallpaper(const std::string& page, int displayWidth, int displayHeight)
{
    if (!IsPlainPage(page)) {
        CLog::Instance().Print(kChannel, LogWarning, "wallpaper page \"%s\" refused: not a plain file name",
                               page.c_str());
        return false;
    }
    // Page "3" on a 1024 x 768 display gives wallpaper_3_1024_768.bmp.
    const std::string path = m_ProgramFolder + "/BONUS/WALLPAPERS/wallpaper_" + page + "_" +
                             WallpaperSizeName(displayWidth, displayHeight) + ".bmp";
    // A missing picture would leave the desktop blank.
    if (!IsRegularFile(path)) {
        TellBonusFileUnread(path, "the desktop is left as it is");
        return false;
    }
    return SetDesktopWallpaper(path, 2, 0, 0);
}

// Turns the style number into the layout name the shell takes; a negative style also ends as
// "zoom". Success is logged only once the shell has accepted the picture.
bool CBonusExport::SetDesktopWallpaper(const std::string& fileName, int style, int x, int y)
{
    // The desktop lays the picture out by name; it has no origin setting.
    const char* layout = style == 0 ? "wallpaper" : style == 1 ? "centered" : style == 2 ? "stretched" : "zoom";
    if (!m_Shell.SetWallpaper(fileName, layout))
        return false;
    CLog::Instance().Print(kChannel, LogInfo, "wallpaper set: %s (%s)", fileName.c_str(), layout);
    return true;
}

} // namespace wrapper
