#include "core/diag/GivenFromFolder.h"
#include "core/fs/FileSystem.h"
#include "core/fs/MappedFile.h"
#include "core/fs/PackFormat.h"
#include "platform/fs/FileMapping.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace kt::core {
namespace {

using namespace testing;

std::string Read(CFileSystem& files, const char* name)
{
    uint32_t size = 0;
    const uint8_t* bytes = files.ReadFile(name, size);
    const std::string text = Text(bytes, size);
    files.ReleaseFile(bytes);
    return text;
}

class FileSystemTest : public FileSystemFixture {};

// Where each copy of "x.txt" lives, and which one wins for a language.
TEST_F(FileSystemTest, LookupOrder)
{
    enum Place { Episode, GameLanguage, GamePlain, DiskLanguage, DiskPlain };
    const char* const contents[] = {"episode", "game de", "game plain", "disk de", "disk plain"};
    const struct {
        std::vector<Place> present;
        const char* locale;
        const char* expected;
    } cases[] = {
        {{Episode, GamePlain}, nullptr, "episode"}, // "episode34.pack" sorts before "game.pack"
        {{GameLanguage, GamePlain}, "de_DE.UTF-8", "game de"},
        {{GameLanguage, GamePlain}, "fr_FR.UTF-8", "game plain"},
        {{GameLanguage, GamePlain}, nullptr, "game plain"},
        {{GameLanguage, GamePlain}, "C", "game plain"},
        {{GamePlain, DiskLanguage}, "de_DE", "game plain"}, // any pack entry before the disk
        {{Episode, GameLanguage}, "de", "episode"},         // the first pack holding the name
        {{DiskLanguage, DiskPlain}, "de_AT", "disk de"},
        {{DiskLanguage, DiskPlain}, "POSIX", "disk plain"},
        {{DiskLanguage}, nullptr, "<null>"},
        {{GameLanguage}, nullptr, "<null>"},
        {{DiskPlain}, "de", "disk plain"},
        {{}, "de", "<null>"},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> game, episode;
        fs::remove_all(Here("!langs"));
        fs::remove(Here("x.txt"));
        for (Place place : c.present) {
            switch (place) {
            case Episode: episode.emplace_back("x.txt", contents[place]); break;
            case GameLanguage: game.emplace_back("!langs/de/x.txt", contents[place]); break;
            case GamePlain: game.emplace_back("x.txt", contents[place]); break;
            case DiskLanguage: WriteDiskFile(Here("!langs/de/x.txt"), contents[place]); break;
            case DiskPlain: WriteDiskFile(Here("x.txt"), contents[place]); break;
            }
        }
        game.emplace_back("filler", "");
        episode.emplace_back("filler", "");
        WritePack(Here("game.pack"), game);
        WritePack(Here("episode34.pack"), episode);
        CFileSystem& files = Start(c.locale);
        EXPECT_TRUE(files.HasPack("game.pack"));
        files.AddPack("episode34.pack");
        EXPECT_EQ(Read(files, "x.txt"), c.expected) << (c.locale ? c.locale : "no locale");
        EXPECT_EQ(files.FileExists("x.txt"), std::string(c.expected) != "<null>");
    }
}

TEST_F(FileSystemTest, LocalizedFileExists)
{
    WritePack(Here("game.pack"), {{"!langs/de/packed.xml", "p"}, {"plain.xml", "q"}});
    WriteDiskFile(Here("!langs/de/disk.xml"), "d");
    const struct {
        const char* locale;
        const char* name;
        bool expected;
    } cases[] = {
        {"de_DE", "packed.xml", true}, {"de_DE", "disk.xml", true},  {"de_DE", "plain.xml", false},
        {nullptr, "packed.xml", false}, {nullptr, "disk.xml", false}, {"en_GB", "packed.xml", false},
    };
    for (const auto& c : cases) {
        CFileSystem& files = Start(c.locale);
        EXPECT_EQ(files.LocalizedFileExists(c.name), c.expected) << c.name << " " << (c.locale ? c.locale : "-");
    }
}

TEST_F(FileSystemTest, NoLanguageIsLoggedAndNoLanguageEntryIsUsed)
{
    WritePack(Here("game.pack"), {{"!langs/de/a.txt", "de"}});
    CLogCapture log;
    CFileSystem& files = Start("C");
    EXPECT_FALSE(files.HasLanguage());
    EXPECT_EQ(log.Count("[gamepack][1]: GetCurrentUserPreferredLanguage() returned false"), 1u);
    EXPECT_FALSE(files.FileExists("a.txt"));
    EXPECT_TRUE(files.FileExists("!langs/de/a.txt")); // still an ordinary entry by its full name
}

TEST_F(FileSystemTest, LanguageIsLogged)
{
    CLogCapture log;
    CFileSystem& files = Start("pt_BR.UTF-8@euro");
    EXPECT_STREQ(files.GetLanguage(), "pt");
    EXPECT_EQ(log.Count("[gamepack][1]: User preferred language: pt"), 1u);
}

TEST_F(FileSystemTest, DiskLookupsAcceptBackslashesAndAnyCase)
{
    WriteDiskFile(Here("properties/fonts/Title.fnt"), "font");
    WriteDiskFile(Here("!langs/de/Properties/Strings.xml"), "german");
    CFileSystem& files = Start("de_DE");
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"properties/fonts/Title.fnt", "font"},
        {"properties\\fonts\\Title.fnt", "font"},
        {"PROPERTIES/Fonts/title.FNT", "font"},
        {"Properties\\FONTS\\title.fnt", "font"},
        {"properties/strings.xml", "german"},
        {"properties/fonts/Title.fn", "<null>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(files, c.name), c.expected) << c.name;
        EXPECT_EQ(files.FileExists(c.name), std::string(c.expected) != "<null>") << c.name;
    }
    EXPECT_EQ(Read(files, "properties/fonts"), "<null>"); // a folder is not a file
}

TEST_F(FileSystemTest, InvalidGamePackIsNotMounted)
{
    WritePack(Here("game.pack"), {{"x.txt", "packed"}});
    std::string image = ReadDiskFile(Here("game.pack"));
    image[4] = 7; // seven entries claimed, one present
    WriteDiskFile(Here("game.pack"), image);
    WriteDiskFile(Here("x.txt"), "disk");
    CLogCapture log;
    CFileSystem& files = Start(nullptr);
    EXPECT_FALSE(files.HasPack("game.pack"));
    EXPECT_FALSE(files.AddPack("game.pack"));
    EXPECT_EQ(Read(files, "x.txt"), "disk");
    EXPECT_EQ(log.Count("[gamepack][3]: game.pack is invalid"), 2u);
    EXPECT_FALSE(files.AddPack("missing.pack"));
}

// A language copy on the disk that is there and cannot be read is damage: told once as
// an error, naming the copy and why, and the file beside it is read in its place. With
// nothing beside it, the reader is given the copy and why.
TEST_F(FileSystemTest, ALanguageCopyThatCannotBeReadIsToldAndTheFileBesideItRead)
{
    const struct {
        const char* what;
        const char* told;
    } cases[] = {{"empty", "is empty"}, {"a folder", "is a folder"}, {"unreadable", "cannot be read: Permission denied"}};
    for (const auto& c : cases) {
        for (const bool beside : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (beside ? ", beside the file" : ", alone"));
            fs::remove_all(Here("!langs"));
            fs::remove(Here("x.txt"));
            if (beside)
                WriteDiskFile(Here("x.txt"), "plain");
            const std::string copy = "!langs/de/x.txt";
            if (std::string(c.what) == "a folder")
                fs::create_directories(Here(copy));
            else
                WriteDiskFile(Here(copy), std::string(c.what) == "empty" ? "" : "deutsch");
            if (std::string(c.what) == "unreadable")
                platform::MakeUnreadableForTests(copy);
            CLogCapture log;
            CFileSystem& files = Start("de_DE");
            for (int read = 0; read < 2; ++read) {
                uint32_t size = 0;
                SUnreadFile unread;
                const uint8_t* bytes = files.ReadFile("x.txt", size, &unread);
                EXPECT_EQ(Text(bytes, size), beside ? "plain" : "<null>");
                EXPECT_EQ(unread.Path, beside ? "" : copy);
                EXPECT_EQ(unread.What, beside ? "" : c.told);
                if (bytes) {
                    EXPECT_EQ(CFileSystem::NameOfRead(bytes, "x.txt"), "x.txt");
                }
                files.ReleaseFile(bytes);
            }
            platform::ClearUnreadableForTests();
            EXPECT_EQ(log.Count("[gamepack][3]: " + copy + " " + c.told + "; x.txt is read in its place"),
                      beside ? 1u : 0u)
                << log.Contents();
        }
    }
}

// Every file is named as the one read: a language copy by its path, an entry of a pack
// with the pack's name, so a message never names the intact file beside it nor a disk
// file that is not there.
TEST_F(FileSystemTest, TheFileReadIsNamedWhereItWasRead)
{
    const struct {
        std::vector<std::pair<std::string, std::string>> game; // entries of game.pack
        std::vector<std::string> disk;
        const char* locale;
        const char* told;
    } cases[] = {
        {{}, {"x.txt"}, "de_DE", "x.txt"},
        {{}, {"x.txt", "!langs/de/x.txt"}, "de_DE", "!langs/de/x.txt"},
        {{}, {"x.txt", "!langs/de/x.txt"}, nullptr, "x.txt"},
        {{{"x.txt", "packed"}}, {"x.txt"}, "de_DE", "x.txt in game.pack"},
        {{{"!langs/de/x.txt", "de"}, {"x.txt", "packed"}}, {}, "de_DE", "!langs/de/x.txt in game.pack"},
        {{{"!langs/de/x.txt", "de"}, {"x.txt", "packed"}}, {}, "fr_FR", "x.txt in game.pack"},
        {{{"!langs/de/x.txt", "de"}}, {"x.txt"}, nullptr, "x.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.told) + " " + (c.locale ? c.locale : "-"));
        fs::remove_all(Here("!langs"));
        fs::remove(Here("x.txt"));
        fs::remove(Here("game.pack"));
        if (!c.game.empty())
            WritePack(Here("game.pack"), c.game);
        for (const std::string& file : c.disk)
            WriteDiskFile(Here(file), "on the disk");
        CFileSystem& files = Start(c.locale);
        uint32_t size = 0;
        const uint8_t* bytes = files.ReadFile("x.txt", size);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(CFileSystem::NameOfRead(bytes, "x.txt"), c.told);
        files.ReleaseFile(bytes);
        EXPECT_EQ(files.NameOfFile("x.txt"), c.told);
    }
    // An entry of a pack mounted later, and forgotten with it.
    WritePack(Here("episode34.pack"), {{"e.txt", "episode"}});
    CFileSystem& files = Start(nullptr);
    ASSERT_TRUE(files.AddPack("episode34.pack"));
    uint32_t size = 0;
    const uint8_t* bytes = files.ReadFile("e.txt", size);
    EXPECT_EQ(CFileSystem::NameOfRead(bytes, "e.txt"), "e.txt in episode34.pack");
    files.RemovePack("episode34.pack");
    EXPECT_EQ(CFileSystem::NameOfRead(bytes, "e.txt"), "e.txt");
    EXPECT_EQ(files.NameOfFile("missing.txt"), "missing.txt");
}

// A pack entry standing in for another copy of its name is told once, whether it is read
// or streamed: an episode's picture in place of game.pack's, a pack's file in place of
// the disk's, a language copy in place of its file. A name only one place holds is not.
TEST_F(FileSystemTest, AnEntryStandingInForAnotherCopyIsToldOnce)
{
    WritePack(Here("game.pack"), {{"a.png", "game"}, {"b.png", "game"}, {"!langs/de/c.txt", "de"}, {"c.txt", "c"},
                                  {"d.png", "game"}, {"v.webm", "game"}});
    WritePack(Here("episode34.pack"), {{"a.png", "episode"}, {"v.webm", "episode"}});
    WriteDiskFile(Here("d.png"), "disk");
    WriteDiskFile(Here("e.png"), "disk");
    CLogCapture log;
    CFileSystem& files = Start("de");
    ASSERT_TRUE(files.AddPack("episode34.pack"));
    for (int pass = 0; pass < 3; ++pass) {
        for (const char* name : {"a.png", "b.png", "c.txt", "d.png", "e.png"})
            Read(files, name);
        uint32_t offset = 0, size = 0;
        std::fclose(files.OpenFileStream("v.webm", offset, size));
    }
    for (const char* told : {"[gamepack][1]: a.png in episode34.pack is read in place of a.png in game.pack",
                             "[gamepack][1]: !langs/de/c.txt in game.pack is read in place of c.txt in game.pack",
                             "[gamepack][1]: d.png in game.pack is read in place of d.png on the disk",
                             "[gamepack][1]: v.webm in episode34.pack is read in place of v.webm in game.pack"})
        EXPECT_EQ(log.Count(told), 1u) << told << "\n" << log.Contents();
    EXPECT_EQ(log.Count(" is read in place of "), 4u) << log.Contents();
}

// A video is streamed from its pack: the stream is named as the entry read.
TEST_F(FileSystemTest, AStreamedEntryIsNamedWithItsPack)
{
    WritePack(Here("game.pack"), {{"!langs/de/v.webm", "german video"}, {"v.webm", "video"}, {"w.webm", "video"}});
    CFileSystem& files = Start("de");
    for (const auto& [asked, told] : {std::pair<const char*, const char*>{"v.webm", "!langs/de/v.webm in game.pack"},
                                      {"w.webm", "w.webm in game.pack"}}) {
        uint32_t offset = 0, size = 0;
        std::string name;
        FILE* stream = files.OpenFileStream(asked, offset, size, &name);
        ASSERT_NE(stream, nullptr);
        std::fclose(stream);
        EXPECT_EQ(name, told);
    }
}

// A stream is the entry a read of the name gives: an empty language copy in a pack is
// passed over for the file beside it and told once, by either way of reading.
TEST_F(FileSystemTest, AStreamIsTheEntryAReadGives)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> game;
        bool onDisk;        // "v.webm" on the disk too
        const char* stream; // the entry's bytes; null for no stream
        const char* named;  // the name told for the stream
        const char* unread; // the copy given as empty when nothing stands in for it
        const char* told;   // the line told once; empty for none
    } cases[] = {
        {"an empty copy beside its file",
         {{"!langs/de/v.webm", ""}, {"v.webm", "video"}},
         false,
         "video",
         "v.webm in game.pack",
         "",
         "[gamepack][3]: !langs/de/v.webm in game.pack is empty; v.webm in game.pack is read in its place"},
        {"an empty copy, its file in a later pack",
         {{"!langs/de/v.webm", ""}, {"y.txt", "y"}},
         false,
         "episode video",
         "v.webm in zz.pack",
         "",
         "[gamepack][3]: !langs/de/v.webm in game.pack is empty; v.webm in zz.pack is read in its place"},
        {"an empty copy, its file on the disk",
         {{"!langs/de/v.webm", ""}, {"y.txt", "y"}},
         true,
         nullptr,
         "",
         "",
         "[gamepack][3]: !langs/de/v.webm in game.pack is empty; v.webm is read in its place"},
        {"an empty copy alone", {{"!langs/de/v.webm", ""}, {"y.txt", "y"}}, false, nullptr, "",
         "!langs/de/v.webm in game.pack", ""},
        {"a copy", {{"!langs/de/v.webm", "german"}, {"v.webm", "video"}}, false, "german",
         "!langs/de/v.webm in game.pack", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Here("v.webm"));
        fs::remove(Here("zz.pack"));
        if (c.onDisk)
            WriteDiskFile(Here("v.webm"), "disk video");
        WritePack(Here("game.pack"), c.game);
        if (std::string(c.what).find("later pack") != std::string::npos)
            WritePack(Here("zz.pack"), {{"v.webm", "episode video"}});
        CLogCapture log;
        CFileSystem& files = Start("de_DE");
        files.AddPack("zz.pack");
        for (int open = 0; open < 2; ++open) {
            uint32_t offset = 0, size = 0;
            std::string name;
            SUnreadFile unread;
            FILE* stream = files.OpenFileStream("v.webm", offset, size, &name, &unread);
            EXPECT_EQ(stream != nullptr, c.stream != nullptr);
            EXPECT_EQ(unread.Path, c.unread);
            if (!stream)
                continue;
            std::string data(size, '\0');
            std::fseek(stream, long(offset), SEEK_SET);
            EXPECT_EQ(std::fread(data.data(), 1, size, stream), size);
            std::fclose(stream);
            EXPECT_EQ(data, c.stream);
            EXPECT_EQ(name, c.named);
            // What a read of the name gives, under the same name.
            EXPECT_EQ(Read(files, "v.webm"), c.stream);
            EXPECT_EQ(files.NameOfFile("v.webm"), c.named);
        }
        if (*c.told)
            EXPECT_EQ(log.Count(c.told), 1u) << log.Contents();
        else
            EXPECT_EQ(log.Count("[gamepack][3]"), 0u) << log.Contents();
    }
}

// A message that starts with a file's name as the file system tells it, given as the
// player finds the file from the program's folder.
TEST_F(FileSystemTest, AMessageGivesTheFileFromTheProgramsFolder)
{
    WritePack(Here("game.pack"), {{"!langs/de/x.txt", "de"}, {"x.txt", "plain"}});
    Start("de");
    const struct {
        const char* told;
        const char* given;
    } cases[] = {
        {"x.txt in game.pack is cut short", "x.txt in /games/demo/game.pack is cut short"},
        {"!langs/de/x.txt in game.pack ends inside 1 open elements",
         "!langs/de/x.txt in /games/demo/game.pack ends inside 1 open elements"},
        {"x.txt in game.pack", "x.txt in /games/demo/game.pack"},
        {"properties/gui.xml is not readable XML", "/games/demo/properties/gui.xml is not readable XML"},
        // Not an entry of the pack: a disk file's name that happens to hold the words.
        {"y.txt in game.pack is cut short", "/games/demo/y.txt in game.pack is cut short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GivenFromFolder(c.told, "/games/demo/"), c.given);
}

// An entry of a pack that is empty is an empty file: named with why, never handed out as
// the next entry's bytes. An empty language copy in a pack is told once and the file
// beside it read, as one on the disk is.
TEST_F(FileSystemTest, AnEmptyEntryOfAPackIsAnEmptyFile)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> game;
        bool onDisk;          // "x.txt" on the disk too
        const char* read;     // the text read, "<null>" for none
        const char* unread;   // the name given with "is empty"; empty for none
        const char* told;     // the line told once; empty for none
    } cases[] = {
        {"an empty copy beside its file",
         {{"!langs/de/x.txt", ""}, {"x.txt", "plain"}},
         false,
         "plain",
         "",
         "[gamepack][3]: !langs/de/x.txt in game.pack is empty; x.txt in game.pack is read in its place"},
        {"an empty copy, its file on the disk",
         {{"!langs/de/x.txt", ""}, {"y.txt", "y"}},
         true,
         "on the disk",
         "",
         "[gamepack][3]: !langs/de/x.txt in game.pack is empty; x.txt is read in its place"},
        {"an empty copy alone", {{"!langs/de/x.txt", ""}, {"y.txt", "y"}}, false, "<null>",
         "!langs/de/x.txt in game.pack", ""},
        {"an empty entry", {{"x.txt", ""}, {"y.txt", "y"}}, true, "<null>", "x.txt in game.pack", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Here("x.txt"));
        if (c.onDisk)
            WriteDiskFile(Here("x.txt"), "on the disk");
        WritePack(Here("game.pack"), c.game);
        CLogCapture log;
        CFileSystem& files = Start("de_DE");
        for (int read = 0; read < 2; ++read) {
            uint32_t size = 0;
            SUnreadFile unread;
            const uint8_t* bytes = files.ReadFile("x.txt", size, &unread);
            EXPECT_EQ(Text(bytes, size), c.read);
            EXPECT_EQ(unread.Path, c.unread);
            EXPECT_EQ(unread.What, *c.unread ? "is empty" : "");
            files.ReleaseFile(bytes);
        }
        if (*c.told)
            EXPECT_EQ(log.Count(c.told), 1u) << log.Contents();
        else
            EXPECT_EQ(log.Count("[gamepack][3]"), 0u) << log.Contents();
    }
}

// A pack that is there and cannot be mounted says why, and the file system keeps it; a
// pack that is not there is no fault.
TEST_F(FileSystemTest, APackThatCannotBeMountedIsNamedWithWhy)
{
    WritePack(Here("whole.pack"), {{"a.txt", "first"}, {"b.txt", "second"}});
    const std::string whole = ReadDiskFile(Here("whole.pack"));
    std::string pastEnd = whole;
    const uint32_t size = 0x7fffffff; // the first entry's size, far past the end
    std::memcpy(&pastEnd[sizeof(PackHeader) + offsetof(PackEntry, Size)], &size, sizeof(size));
    const struct {
        const char* what;
        const char* told;   // after "game.pack "; null for no fault
        const char* logged; // the error line
    } cases[] = {
        {"cut", "is invalid: the header gives ", "[gamepack][3]: game.pack: the header gives "},
        {"an entry past its end", "is invalid: entry 0 (a.txt) lies outside the file",
         "[gamepack][3]: game.pack: entry 0 (a.txt) lies outside the file"},
        {"empty", "is empty", "[gamepack][3]: game.pack is empty"},
        {"a folder", "is a folder", "[gamepack][3]: game.pack is a folder"},
        {"unreadable", "cannot be read: Permission denied", "[gamepack][3]: game.pack cannot be read: Permission denied"},
        {"missing", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Here("game.pack"));
        const std::string what = c.what;
        if (what == "cut")
            WriteDiskFile(Here("game.pack"), whole.substr(0, whole.size() / 2));
        else if (what == "an entry past its end")
            WriteDiskFile(Here("game.pack"), pastEnd);
        else if (what == "empty")
            WriteDiskFile(Here("game.pack"), "");
        else if (what == "a folder")
            fs::create_directories(Here("game.pack"));
        else if (what == "unreadable")
            WriteDiskFile(Here("game.pack"), whole);
        if (what == "unreadable")
            platform::MakeUnreadableForTests("game.pack");
        CLogCapture log;
        CFileSystem& files = Start(nullptr);
        platform::ClearUnreadableForTests();
        EXPECT_FALSE(files.HasPack("game.pack"));
        const SUnreadFile* unmounted = files.FindUnmountedPack("game.pack");
        if (!c.told) {
            EXPECT_EQ(unmounted, nullptr);
            EXPECT_EQ(log.Count("[gamepack][3]"), 0u) << log.Contents();
            continue;
        }
        ASSERT_NE(unmounted, nullptr);
        EXPECT_EQ(unmounted->Path, "game.pack");
        EXPECT_EQ(unmounted->What.rfind(c.told, 0), 0u) << unmounted->What;
        EXPECT_EQ(log.Count(c.logged), 1u) << log.Contents();
    }
}

TEST_F(FileSystemTest, ReleaseKeepsPacksAndFreesDiskSlots)
{
    WritePack(Here("game.pack"), {{"packed.txt", "packed"}});
    WriteDiskFile(Here("disk.txt"), "disk");
    CFileSystem& files = Start(nullptr);
    uint32_t size = 0;
    const uint8_t* packed = files.ReadFile("packed.txt", size);
    ASSERT_NE(packed, nullptr);
    files.ReleaseFile(packed);
    files.ReleaseFile(packed);
    EXPECT_EQ(Text(packed, size), "packed"); // still mapped

    std::vector<const uint8_t*> held;
    for (size_t i = 0; i < kMappedFileSlots; ++i) {
        const uint8_t* bytes = files.ReadFile("disk.txt", size);
        if (!bytes)
            break;
        held.push_back(bytes);
    }
    // game.pack holds one slot itself.
    EXPECT_EQ(held.size(), kMappedFileSlots - 1);
    EXPECT_EQ(files.ReadFile("disk.txt", size), nullptr);
    files.ReleaseFile(held.back());
    held.back() = files.ReadFile("disk.txt", size);
    EXPECT_NE(held.back(), nullptr);
    for (const uint8_t* bytes : held)
        files.ReleaseFile(bytes);
    EXPECT_EQ(Read(files, "disk.txt"), "disk");
}

TEST_F(FileSystemTest, GetFileSizeComesFromTheDirectory)
{
    WritePack(Here("game.pack"), {{"a", "12345"}, {"b", "123"}});
    WriteDiskFile(Here("disk.txt"), "1234567");
    CFileSystem& files = Start(nullptr);
    uint32_t size = 0;
    const uint8_t* a = files.ReadFile("a", size);
    const uint8_t* b = files.ReadFile("b", size);
    const uint8_t* disk = files.ReadFile("disk.txt", size);
    EXPECT_EQ(files.GetFileSize(a), 5u);
    EXPECT_EQ(files.GetFileSize(b), 3u);
    EXPECT_EQ(files.GetFileSize(disk), 7u);
    EXPECT_EQ(files.GetFileSize(a + 1), 0u);
    files.ReleaseFile(disk);
    EXPECT_EQ(files.GetFileSize(disk), 0u);
}

TEST_F(FileSystemTest, OffsetsAndStreamsComeFromPacksOnly)
{
    WritePack(Here("game.pack"), {{"!langs/de/v.webm", "german video"}, {"v.webm", "video"}});
    WriteDiskFile(Here("disk.webm"), "disk");
    CFileSystem& files = Start("de");
    uint32_t offset = 0, size = 0;
    FILE* stream = files.OpenFileStream("v.webm", offset, size);
    ASSERT_NE(stream, nullptr);
    std::string data(size, '\0');
    std::fseek(stream, long(offset), SEEK_SET);
    ASSERT_EQ(std::fread(data.data(), 1, size, stream), size);
    std::fclose(stream);
    EXPECT_EQ(data, "german video");
    EXPECT_EQ(files.GetFileOffset("v.webm", size), int64_t(offset));
    EXPECT_EQ(files.OpenFileStream("disk.webm", offset, size), nullptr);
    EXPECT_EQ(files.GetFileOffset("disk.webm", size), -1);
}

std::vector<std::string> Enumerate(CFileSystem& files, const char* prefix)
{
    std::vector<std::string> names;
    files.EnumerateFiles(
        prefix, [](void* user, const char* name) { static_cast<std::vector<std::string>*>(user)->push_back(name); },
        &names);
    return names;
}

TEST_F(FileSystemTest, EnumerateDiskFolderWithoutPacks)
{
    WriteDiskFile(Here("textures/a.png"), "a");
    WriteDiskFile(Here("textures/b.png"), "b");
    WriteDiskFile(Here("textures/sub/c.png"), "c");
    CFileSystem& files = Start(nullptr);
    EXPECT_EQ(Enumerate(files, "textures"), (std::vector<std::string>{"textures/a.png", "textures/b.png"}));
    EXPECT_EQ(Enumerate(files, "textures/"), (std::vector<std::string>{"textures/a.png", "textures/b.png"}));
    EXPECT_TRUE(Enumerate(files, "").empty());
}

TEST_F(FileSystemTest, EnumeratePacksInOrder)
{
    WritePack(Here("game.pack"), {{"textures/g.png", ""}, {"gui/textures/x.png", ""}});
    WritePack(Here("episode34.pack"), {{"textures/e.png", ""}});
    WriteDiskFile(Here("textures/disk.png"), "not listed with packs");
    CLogCapture log;
    CFileSystem& files = Start(nullptr);
    ASSERT_TRUE(files.AddPack("episode34.pack"));
    EXPECT_TRUE(files.AddPack("episode34.pack")); // already mounted
    EXPECT_FALSE(files.AddPack("episode56.pack")); // not there
    // Each pack mounted is told once, as it is mounted; one not there is not.
    const std::string text = log.Contents();
    const size_t game = text.find("[gamepack][1]: game.pack is mounted");
    const size_t episode = text.find("[gamepack][1]: episode34.pack is mounted");
    ASSERT_NE(game, std::string::npos) << text;
    ASSERT_NE(episode, std::string::npos) << text;
    EXPECT_LT(game, episode);
    EXPECT_EQ(log.Count("is mounted"), 2u) << text;
    EXPECT_EQ(Enumerate(files, "textures/"), (std::vector<std::string>{"textures/e.png", "textures/g.png"}));
    EXPECT_EQ(Enumerate(files, "").size(), 3u);
    files.RemovePack("episode34.pack");
    EXPECT_FALSE(files.HasPack("episode34.pack"));
    EXPECT_EQ(Enumerate(files, "textures/"), (std::vector<std::string>{"textures/g.png"}));
}

TEST_F(FileSystemTest, PreloadAllReachesLaterPacks)
{
    WritePack(Here("game.pack"), {{"a", std::string(20000, 'a')}});
    WritePack(Here("episode56.pack"), {{"b", std::string(20000, 'b')}});
    CFileSystem& files = Start(nullptr);
    files.PreloadAll();
    ASSERT_TRUE(files.AddPack("episode56.pack"));
    EXPECT_EQ(Read(files, "b"), std::string(20000, 'b'));
    CFileSystem::Destroy(); // joins the preload threads before unmapping
}

} // namespace
} // namespace kt::core
