/*
 * Checks the path helpers in two groups, pure string work on UTF-16 paths and calls that touch the
 * disk, and then the step from a locale name to a language name. The string cases are tables of
 * input and expected result and accept both kinds of slash. The disk cases build their own
 * temporary folder and compare names whose case differs from the one on disk. Failing calls are
 * also checked for leaving their output unchanged.
 */
#include "core/fs/Language.h"
#include "core/fs/PathFunctions.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kt::core {
namespace {

using namespace testing;

TEST(PathFunctions, RemoveFileName)
{
    // True means that a name was cut off together with the separator before it; on false the path
    // stays as it was. A path ending in a separator has no name to cut. Without any separator,
    // "c.xml" is cut to nothing while "a" is kept.
    const struct {
        const char16_t* path;
        bool result;
        const char16_t* after;
    } cases[] = {
        {u"a/b/c.xml", true, u"a/b"},
        {u"a\\b\\c.xml", true, u"a\\b"},
        {u"c.xml", true, u""},
        {u"a/b/", false, u"a/b/"},
        {u"a", false, u"a"},
        {u"", false, u""},
        {u"/c", true, u""},
    };
    for (const auto& c : cases) {
        std::u16string path = c.path;
        EXPECT_EQ(RemoveFileName(path), c.result) << WideToUtf8(c.path);
        EXPECT_EQ(path, c.after) << WideToUtf8(c.path);
    }
}

TEST(PathFunctions, NameAndExtension)
{
    // The extension keeps its dot and starts at the last one, so archive.tar.gz gives .gz. A dot
    // in a folder name does not count, as a.dir\file shows.
    const struct {
        const char16_t* path;
        const char16_t* name;
        const char16_t* extension;
    } cases[] = {
        {u"saves/slot1.sav", u"slot1.sav", u".sav"},
        {u"a.dir\\file", u"file", u""},
        {u"archive.tar.gz", u"archive.tar.gz", u".gz"},
        {u"plain", u"plain", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(GetFileName(c.path)), c.name) << WideToUtf8(c.path);
        EXPECT_EQ(std::u16string(GetFileExtension(c.path)), c.extension) << WideToUtf8(c.path);
    }
}

TEST(PathFunctions, CombineAndAppend)
{
    // The result is normalized: backslashes become slashes, and . and .. are resolved, so
    // data\saves with ..\b.sav gives data/b.sav. An absolute second path replaces the folder.
    const struct {
        const char16_t* folder;
        const char16_t* file;
        const char16_t* combined;
    } cases[] = {
        {u"data", u"saves/a.sav", u"data/saves/a.sav"},
        {u"data/", u"./x/../a.sav", u"data/a.sav"},
        {u"data\\saves", u"..\\b.sav", u"data/b.sav"},
        {u"data", u"/abs/c.sav", u"/abs/c.sav"},
        {u"", u"a", u"a"},
    };
    for (const auto& c : cases) {
        std::u16string combined;
        EXPECT_TRUE(CombinePathBuffer(combined, c.folder, c.file));
        EXPECT_EQ(combined, c.combined) << WideToUtf8(c.folder) << " + " << WideToUtf8(c.file);
    }
    std::u16string untouched = u"keep";
    // The second part alone already has kMaxPath characters, so the join cannot fit, and the
    // output keeps its old text.
    EXPECT_FALSE(CombinePathBuffer(untouched, u"a", std::u16string(kMaxPath, u'x')));
    EXPECT_EQ(untouched, u"keep");

    std::u16string path = u"data";
    // Here a leading backslash still joins below the folder, whereas the leading slash given to
    // CombinePathBuffer above replaces the folder.
    EXPECT_TRUE(AppendPath(path, u"\\saves"));
    EXPECT_EQ(path, u"data/saves");
    EXPECT_FALSE(AppendPath(path, std::u16string(kMaxPath, u'x')));
    EXPECT_EQ(path, u"data/saves");
    EXPECT_TRUE(IsPathRelative(u"a/b"));
    EXPECT_FALSE(IsPathRelative(u"/a/b"));
}

TEST(PathFunctions, FolderListings)
{
    CTempFolder folder;
    WriteDiskFile(folder / "saves/slot1.sav", "1");
    WriteDiskFile(folder / "saves/SLOT2.SAV", "2");
    WriteDiskFile(folder / "saves/notes.txt", "n");
    // A folder whose name looks like a save file: FindFiles lists it, ForEachFile leaves it out.
    fs::create_directories(folder / "saves/old.sav");
    const std::string root = folder.Path().string();

    std::vector<std::u16string> found;
    // The pattern ignores case, so *.sav also finds SLOT2.SAV. Results carry the folder in front
    // and come in byte order, upper case first.
    FindFiles(found, Utf8ToWide(root + "/saves/*.sav"));
    const std::u16string prefix = Utf8ToWide(root + "/saves/");
    EXPECT_EQ(found, (std::vector<std::u16string>{prefix + u"SLOT2.SAV", prefix + u"old.sav", prefix + u"slot1.sav"}));
    found.clear();
    FindFiles(found, Utf8ToWide(root + "\\saves\\*.*"));
    // Three files and the folder old.sav.
    EXPECT_EQ(found.size(), 4u);

    std::vector<std::string> files;
    auto collect = [](void* user, const char* path) { static_cast<std::vector<std::string>*>(user)->push_back(path); };
    ForEachFile((root + "/saves").c_str(), collect, &files);
    EXPECT_EQ(files, (std::vector<std::string>{root + "/saves/SLOT2.SAV", root + "/saves/notes.txt",
                                               root + "/saves/slot1.sav"}));
    files.clear();
    // An empty or missing folder name makes no callbacks.
    ForEachFile("", collect, &files);
    ForEachFile((root + "/none").c_str(), collect, &files);
    EXPECT_TRUE(files.empty());
}

TEST(PathFunctions, FilesAndFolders)
{
    CTempFolder folder;
    const std::u16string deep = Utf8ToWide((folder / "a/b/c").string());
    EXPECT_TRUE(CreateDirectories(deep));
    EXPECT_FALSE(CreateDirectories(deep)); // exists already
    WriteDiskFile(folder / "a/b/c/File.TXT", "text");

    // The names differ in case from those on disk and use backslashes; the file must still be
    // found where the file system itself tells case apart.
    FILE* stream = OpenFileA((folder.Path().string() + "\\A\\b\\C\\file.txt").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    // The mode follows the access function: 4 asks for read permission, 0 only whether the path
    // exists.
    EXPECT_EQ(FileAccessA((folder.Path().string() + "/a/B/c/FILE.txt").c_str(), 4), 0);
    EXPECT_EQ(FileAccessA((folder.Path().string() + "/a/b/c/none").c_str(), 0), -1);

    const std::u16string file = deep + u"/File.TXT";
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(DeleteFile(file));
    EXPECT_EQ(OpenFileW(file, u"rb"), nullptr);

    // The current folder belongs to the whole process, so it is saved here and put back. The
    // checks in between do not stop the test, which means a failure there still reaches the
    // restore.
    std::u16string here;
    ASSERT_TRUE(GetCurrentDirectory(here));
    EXPECT_TRUE(SetCurrentDirectory(deep));
    std::u16string now;
    EXPECT_TRUE(GetCurrentDirectory(now));
    EXPECT_TRUE(SetCurrentDirectory(here));
    // The system may report the folder with symbolic links resolved, so the expected path is made
    // canonical before comparing.
    EXPECT_EQ(fs::path(WideToUtf8(now)), fs::canonical(WideToUtf8(deep)));
}

TEST(Language, FromLocale)
{
    // The language is the part before '_', '.' or '@', in lower case. Two and three letters are
    // accepted; one letter, seven letters, the C and POSIX locales and path text such as ../x give
    // no language.
    const struct {
        const char* locale;
        const char* language; // null: none
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"fr", "fr"}, {"pt_BR@euro", "pt"}, {"EN_us", "en"}, {"fil_PH", "fil"},
        {"C", nullptr},        {"POSIX", nullptr}, {"", nullptr},  {"C.UTF-8", nullptr}, {"../x", nullptr},
        {"e", nullptr},        {"toolong_XX", nullptr},
    };
    for (const auto& c : cases) {
        // The buffer starts with known text so that a refused locale can be seen to leave it
        // alone. It takes 10 bytes with the terminator, so kLanguageNameSize may not drop below
        // that.
        char language[kLanguageNameSize] = "unchanged";
        EXPECT_EQ(LanguageFromLocale(c.locale, language), c.language != nullptr) << c.locale;
        EXPECT_STREQ(language, c.language ? c.language : "unchanged") << c.locale;
    }
}

} // namespace
} // namespace kt::core
