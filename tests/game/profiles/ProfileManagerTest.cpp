#include "tests/core/fs/FsFixtures.h"
#include "tests/game/ShownBoxes.h"
#include "tests/game/profiles/PlayersAtStart.h"

#include "core/text/Utf.h"
#include "game/profiles/ProfileManager.h"
#include "sound/AudioManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::core::testing::CLogCapture;
using kt::test::CTempFolder;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

std::string ProfileXml(const std::string& uid, const std::string& extra = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile name=\"P" + uid + "\" uid=\"" + uid + "\"" + extra +
           "/>\n";
}

fs::perms ModeOf(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::all;
}

class ProfileManagerTest : public ::testing::Test {
protected:
    CProfileManager& Manager()
    {
        if (!m_Manager)
            m_Manager = std::make_unique<CProfileManager>(m_Saves.string());
        return *m_Manager;
    }
    CProfile* Add(const char16_t* name)
    {
        CProfile profile;
        profile.Name.Assign(name);
        return Manager().AddProfile(profile);
    }
    std::vector<std::string> Uids()
    {
        std::vector<std::string> uids;
        for (int i = 0; i < Manager().GetCount(); ++i)
            uids.push_back(Manager().GetProfile(i)->Uid);
        return uids;
    }

    CTempFolder m_Folder{"kt_profiles"};
    fs::path m_Saves = m_Folder / "data/saves";
    std::unique_ptr<CProfileManager> m_Manager;
};

TEST_F(ProfileManagerTest, AnEmptyFolderIsMadeForTheUserAlone)
{
    CLogCapture log;
    Manager().Load();
    // The first start has no settings yet: nothing to report.
    EXPECT_EQ(log.Count("settings.xml"), 0u);
    EXPECT_EQ(ModeOf(m_Saves), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(m_Folder / "data"), fs::perms::owner_all);
    EXPECT_EQ(Manager().GetCount(), 0);
    EXPECT_EQ(Manager().GetCurrent(), nullptr);
    EXPECT_EQ(Manager().GetDifficulty(), 1);
    EXPECT_EQ(Manager().GetSoundVolume(), 0);
    EXPECT_FALSE(Manager().GetCustomCursors());
    // No "settings.xml": full screen.
    EXPECT_EQ(Manager().GetScreenMode(), 1);
    // A damaged one is named.
    WriteDiskFile(m_Saves / "settings.xml", "not xml");
    m_Manager.reset();
    Manager().Load();
    EXPECT_EQ(log.Count("CSettings::LoadXml failed on file"), 1u);
    EXPECT_EQ(Manager().GetScreenMode(), 1);
    fs::remove(m_Saves / "settings.xml");
    // A folder an earlier build opened to others is narrowed.
    fs::permissions(m_Saves, fs::perms::all);
    m_Manager.reset();
    Manager();
    EXPECT_EQ(ModeOf(m_Saves), fs::perms::owner_all);
}

TEST_F(ProfileManagerTest, FilesWrittenAndReadBack)
{
    CProfile* ann = Add(u"Ann & <Bo>");
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(IsValidUid(ann->Uid));
    Manager().SetCurrent(ann);
    Manager().SetDifficulty(2);
    Manager().SetScreenMode(0);
    Manager().SetPreserveAspectRatio(true);
    Manager().Save();
    const std::string uid = ann->Uid;
    const std::string prf = ReadDiskFile(m_Saves / (uid + ".prf"));
    EXPECT_NE(prf.find("<Profile name=\"Ann &amp; &lt;Bo&gt;\" uid=\"" + uid +
                       "\" sound_vol=\"70\" music_vol=\"70\" custom_cursors=\"true\" difficulty=\"2\" "
                       "tutorial_enabled=\"false\""),
              std::string::npos)
        << prf;
    EXPECT_EQ(prf.rfind("<?xml", 0), 0u);
    const std::string settings = ReadDiskFile(m_Saves / "settings.xml");
    EXPECT_NE(settings.find("<GameSettings screen_mode=\"0\" preserve_aspect_ratio=\"true\" current_profile_uid=\"" +
                            uid + "\""),
              std::string::npos)
        << settings;
    EXPECT_EQ(ModeOf(m_Saves / (uid + ".prf")), fs::perms::owner_read | fs::perms::owner_write);

    m_Manager.reset();
    Manager().Load();
    ASSERT_EQ(Manager().GetCount(), 1);
    ASSERT_NE(Manager().GetCurrent(), nullptr);
    EXPECT_EQ(std::u16string(Manager().GetCurrent()->Name.GetText()), u"Ann & <Bo>");
    EXPECT_EQ(Manager().GetCurrent()->Settings.Difficulty, 2);
    EXPECT_EQ(Manager().GetScreenMode(), 0);
    EXPECT_TRUE(Manager().GetPreserveAspectRatio());
    std::string save;
    ASSERT_TRUE(Manager().GetSavePath(Manager().GetCurrent(), save));
    EXPECT_EQ(save, (m_Saves / (uid + ".save")).string());
}

// Every save of the game writes the players' files: only those whose bytes changed, or
// that are gone, are written again (an atomic replace gives the file a new inode).
TEST_F(ProfileManagerTest, SavingAgainWritesOnlyWhatChangedOrIsGone)
{
    CProfile* ann = Add(u"Ann");
    ASSERT_NE(ann, nullptr);
    Manager().SetCurrent(ann);
    Manager().Save();
    const fs::path prf = m_Saves / (std::string(ann->Uid) + ".prf");
    const fs::path settings = m_Saves / "settings.xml";
    auto inode = [](const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t prfBefore = inode(prf);
    const ino_t settingsBefore = inode(settings);
    ASSERT_NE(prfBefore, 0u);
    ASSERT_NE(settingsBefore, 0u);

    Manager().Save();
    EXPECT_EQ(inode(prf), prfBefore);
    EXPECT_EQ(inode(settings), settingsBefore);

    Manager().SetDifficulty(2);
    Manager().Save();
    EXPECT_NE(inode(prf), prfBefore);
    EXPECT_NE(ReadDiskFile(prf).find("difficulty=\"2\""), std::string::npos);
    EXPECT_EQ(inode(settings), settingsBefore);

    fs::remove(settings);
    Manager().Save();
    EXPECT_NE(ReadDiskFile(settings).find("current_profile_uid"), std::string::npos);
}

// What the loader makes of the files in the folder.
TEST_F(ProfileManagerTest, LoadingTable)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // name, contents
        std::vector<std::string> loaded;                        // uids, in slot order
        std::vector<std::string> movedAside;
    };
    std::vector<std::pair<std::string, std::string>> eleven;
    std::vector<std::string> firstTen;
    for (int i = 0; i < 11; ++i) {
        const std::string uid = "aaaaaa" + std::string(1, char('a' + i / 10)) + std::string(1, char('0' + i % 10));
        eleven.push_back({uid + ".prf", ProfileXml(uid)});
        if (i < 10)
            firstTen.push_back(uid);
    }
    const std::vector<Case> cases = {
        {"eleven profiles", eleven, firstTen, {}},
        {"a 3-character uid",
         {{"aaaaaaa1.prf", ProfileXml("aaaaaaa1")}, {"abc.prf", ProfileXml("abc")}, {"zzzzzzz9.prf", ProfileXml("zzzzzzz9")}},
         {"aaaaaaa1", "zzzzzzz9"},
         {"abc.prf"}},
        {"a uid that leaves the folder", {{"up.prf", ProfileXml("../../ab")}}, {}, {"up.prf"}},
        {"capitals and signs", {{"a.prf", ProfileXml("ABCDEFGH")}, {"b.prf", ProfileXml("abcd-fgh")}}, {}, {"a.prf", "b.prf"}},
        {"no uid", {{"x.prf", "<Profile name=\"x\"/>"}}, {}, {"x.prf"}},
        {"not XML", {{"x.prf", "\x01\x02 garbage <<"}}, {}, {"x.prf"}},
        // Name and uid read whole, the rest lost: not a player to keep as it stands.
        {"cut short inside the element",
         {{"aaaaaaaa.prf", ProfileXml("aaaaaaaa", " sound_vol=\"3\" difficulty=\"2\"").substr(0, 90)},
          {"bbbbbbbb.prf", ProfileXml("bbbbbbbb")}},
         {"bbbbbbbb"},
         {"aaaaaaaa.prf"}},
        // The file's name is the uid that owns the player's save, whatever the file holds.
        {"two files of one uid",
         {{"aaaaaaaa.prf", ProfileXml("aaaaaaaa")}, {"bbbbbbbb.prf", ProfileXml("aaaaaaaa")}},
         {"aaaaaaaa", "bbbbbbbb"},
         {}},
        {"a uid one bit off its name", {{"jwii6ale.prf", ProfileXml("jwii7ale")}}, {"jwii6ale"}, {}},
        {"a uid of the wrong shape under a good name", {{"aaaaaaaa.prf", ProfileXml("AAAA")}}, {"aaaaaaaa"}, {}},
        {"a good profile under a name that is no uid", {{"ann.prf", ProfileXml("aaaaaaaa")}}, {}, {"ann.prf"}},
        {"a folder in place of a profile", {{"aaaaaaaa.prf/inside", "x"}, {"bbbbbbbb.prf", ProfileXml("bbbbbbbb")}},
         {"bbbbbbbb"}, {"aaaaaaaa.prf"}},
        {"other files", {{"notes.txt", ProfileXml("aaaaaaaa")}, {"old.prf.bad", ProfileXml("bbbbbbbb")}}, {}, {}},
        // Players are listed in the order they were made; an earlier build's files, which
        // hold none, follow by uid (as that build listed them), as do orders that are none.
        {"the order players were made in",
         {{"aaaaaaaa.prf", ProfileXml("aaaaaaaa")},
          {"bbbbbbbb.prf", ProfileXml("bbbbbbbb", " order=\"7\"")},
          {"cccccccc.prf", ProfileXml("cccccccc", " order=\"2\"")},
          {"dddddddd.prf", ProfileXml("dddddddd", " order=\"-3\"")},
          {"eeeeeeee.prf", ProfileXml("eeeeeeee", " order=\"first\"")}},
         {"cccccccc", "bbbbbbbb", "aaaaaaaa", "dddddddd", "eeeeeeee"},
         {}},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_Saves);
        m_Manager.reset();
        Manager();
        for (const auto& [name, contents] : c.files)
            WriteDiskFile(m_Saves / name, contents);
        CLogCapture log;
        Manager().Load();
        EXPECT_EQ(Uids(), c.loaded) << c.what;
        EXPECT_EQ(log.Count("maximum number of profiles reached"), c.files.size() > 10 ? 1u : 0u) << c.what;
        for (const std::string& name : c.movedAside) {
            EXPECT_FALSE(fs::exists(m_Saves / name)) << c.what << ": " << name;
            EXPECT_TRUE(fs::exists(m_Saves / (name + ".bad"))) << c.what << ": " << name;
        }
        // A second start finds the same players and moves nothing more.
        m_Manager.reset();
        Manager().Load();
        EXPECT_EQ(Uids(), c.loaded) << c.what;
    }
}

// A child who knows their row finds it at every start: Zoé, Jürgen and Maximilian made
// after the first player, one removed and another made in its slot, read in the order
// they were made in that session and at three starts after it, their files rewritten
// (each start's first save writes them all) between.
TEST_F(ProfileManagerTest, TheListReadsTheSameAtEveryStart)
{
    const auto names = [this] {
        std::vector<std::string> listed;
        for (int i = 0; i < Manager().GetCount(); ++i)
            listed.push_back(kt::core::WideToUtf8(std::u16string(Manager().GetProfile(i)->Name.GetText())));
        return listed;
    };
    // Uids drawn in another order than the players are made.
    std::srand(3);
    Manager().SetCurrent(Add(u"Player"));
    for (const char16_t* name : {u"Zo\u00e9", u"J\u00fcrgen", u"Bo", u"Maximilian"})
        ASSERT_NE(Add(name), nullptr);
    Manager().RemoveProfile(Manager().GetProfile(3));
    ASSERT_NE(Add(u"Ida"), nullptr);
    const std::vector<std::string> made = {"Player", "Zo\u00e9", "J\u00fcrgen", "Maximilian", "Ida"};
    EXPECT_EQ(names(), made);
    std::vector<std::string> uids = Uids();
    std::sort(uids.begin(), uids.end());
    ASSERT_NE(uids, Uids()) << "the uids drawn fall in the order made: the case shows nothing";
    Manager().Save();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        m_Manager.reset();
        Manager().Load();
        EXPECT_EQ(names(), made);
        Manager().SetCurrent(Manager().GetProfile(start));
        Manager().SetDifficulty(start % 3);
        Manager().Save();
        for (const auto& entry : fs::directory_iterator(m_Saves)) {
            const std::string bytes = ReadDiskFile(entry.path());
            fs::remove(entry.path());
            WriteDiskFile(entry.path(), bytes);
        }
    }
}

TEST_F(ProfileManagerTest, AProfileCutShortIsMovedAsideAndSaysSo)
{
    const std::string whole = ProfileXml("aaaaaaaa", " sound_vol=\"3\" difficulty=\"2\"");
    WriteDiskFile(m_Saves / "aaaaaaaa.prf", whole.substr(0, whole.find("sound_vol")));
    CLogCapture log;
    Manager().Load();
    EXPECT_EQ(Manager().GetCount(), 0);
    const std::string path = (m_Saves / "aaaaaaaa.prf").string();
    EXPECT_EQ(log.Count("profile " + path + " is cut short; moved aside as " + path + ".bad"), 1u);
    // The damaged file is kept as it was, never overwritten by a reset profile.
    EXPECT_EQ(ReadDiskFile(m_Saves / "aaaaaaaa.prf.bad"), whole.substr(0, whole.find("sound_vol")));
    Manager().Save();
    EXPECT_FALSE(fs::exists(m_Saves / "aaaaaaaa.prf"));
}

// No home, or a folder the game may not write: the game is playable, keeps nothing, and
// writes nothing anywhere else in its place (a relative name would land beside the program).
TEST_F(ProfileManagerTest, AFolderThatCannotBeWrittenKeepsNothing)
{
    EXPECT_TRUE(Manager().CanSave());
    WriteDiskFile(m_Folder / "file", "not a folder");
    for (const std::string& folder : {(m_Folder / "file" / "saves").string(), std::string()}) {
        SCOPED_TRACE(folder);
        CProfileManager manager(folder);
        EXPECT_FALSE(manager.CanSave());
        manager.Load();
        CProfile player;
        player.Name.Assign(u"Ann");
        ASSERT_NE(manager.AddProfile(player), nullptr);
        manager.SetCurrent(manager.GetProfile(0));
        manager.Save();
        EXPECT_FALSE(fs::exists("settings.xml"));
        EXPECT_FALSE(fs::exists(std::string(manager.GetProfile(0)->Uid) + ".prf"));
    }
    EXPECT_EQ(ReadDiskFile(m_Folder / "file"), "not a folder");
}

TEST_F(ProfileManagerTest, NumbersFromFilesAreCheckedAndCut)
{
    WriteDiskFile(m_Saves / "aaaaaaaa.prf",
                  ProfileXml("aaaaaaaa", " sound_vol=\"loud\" music_vol=\"150\" difficulty=\"7\" custom_cursors=\"no\""));
    WriteDiskFile(m_Saves / "bbbbbbbb.prf", ProfileXml("bbbbbbbb", " sound_vol=\"-5\" music_vol=\"99999999\" difficulty=\"x\""));
    // Blanks around a number are taken, as in every other file the game reads.
    WriteDiskFile(m_Saves / "cccccccc.prf", ProfileXml("cccccccc", " sound_vol=\" 40\t\" music_vol=\"\" difficulty=\"1\""));
    WriteDiskFile(m_Saves / "settings.xml",
                  "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"full\" current_profile_uid=\"../aaaaa\"/>\n");
    CLogCapture log;
    Manager().Load();
    ASSERT_EQ(Manager().GetCount(), 3);
    // The volumes are shared: one that is no number of 0 to 100 (or empty) is the other
    // players'; none holding one, the default.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Manager().GetProfile(row)->Settings.SoundVolume, 40) << row;
        EXPECT_EQ(Manager().GetProfile(row)->Settings.MusicVolume, 70) << row;
    }
    const CProfileSettings& a = Manager().GetProfile(0)->Settings;
    EXPECT_EQ(a.Difficulty, 2);
    EXPECT_FALSE(a.CustomCursors);
    const CProfileSettings& b = Manager().GetProfile(1)->Settings;
    EXPECT_EQ(b.Difficulty, 0);
    // Each is named with its file and line.
    const std::string a_prf = (m_Saves / "aaaaaaaa.prf").string();
    const std::string b_prf = (m_Saves / "bbbbbbbb.prf").string();
    for (const std::string& said :
         {"profile " + a_prf + " holds no readable difficulty (line 2: \"7\" is outside 0 to 2); it is 2",
          "profile " + b_prf + " holds no readable difficulty (line 2: \"x\" is no number); it is 0",
          "profile " + b_prf + " holds no readable sound_vol (line 2: \"-5\" is outside 0 to 100); it takes the shared "
                               "volume 40",
          "profile " + a_prf + " holds no readable sound_vol (line 2: \"loud\" is no number); it takes the shared "
                               "volume 40",
          "profile " + (m_Saves / "cccccccc.prf").string() +
              " holds no readable music_vol (line 2: \"\" is no number); it takes the shared volume 70"})
        EXPECT_EQ(log.Count(said), 1u) << said << "\n" << log.Contents();
    // Said once each: not again by the reader of numbers. A yes/no that is neither is
    // named too.
    EXPECT_EQ(log.Count("\"loud\""), 1u) << log.Contents();
    for (const char* key : {"sound_vol", "music_vol", "difficulty"})
        EXPECT_EQ(log.Count(std::string("of attribute ") + key), 0u) << log.Contents();
    EXPECT_EQ(log.Count(a_prf + ":2: value \"no\" of attribute custom_cursors in <Profile> is not \"true\" or "
                                "\"false\"; false is used"),
              1u)
        << log.Contents();
    // An unreadable screen mode is a window; a uid of the wrong shape names no one.
    EXPECT_EQ(Manager().GetScreenMode(), 0);
    EXPECT_EQ(Manager().GetCurrent(), nullptr);
}

TEST_F(ProfileManagerTest, StoredNamesKeepTheirDollarSigns)
{
    WriteDiskFile(m_Saves / "aaaaaaaa.prf", "<?xml version=\"1.0\"?>\n<Profile name=\"A$B $19\" uid=\"aaaaaaaa\"/>\n");
    Manager().Load();
    ASSERT_EQ(Manager().GetCount(), 1);
    EXPECT_EQ(std::u16string(Manager().GetProfile(0)->Name.GetText()), u"A$B $19");
    Manager().Save(); // written back as it was read: the player is not renamed
    EXPECT_NE(ReadDiskFile(m_Saves / "aaaaaaaa.prf").find("name=\"A$B $19\""), std::string::npos);
}

TEST_F(ProfileManagerTest, LoadingRemovesTheTemporariesOfKilledWrites)
{
    WriteDiskFile(m_Saves / "aaaaaaaa.prf", ProfileXml("aaaaaaaa"));
    for (const char* stale : {"aaaaaaaa.prf.tmp-Ab12Cd", "settings.xml.tmp-x1y2z3", "aaaaaaaa.save.tmp-QQ99qq",
                              "aaaaaaaa.save.tmp-QQ99qq.bp"})
        WriteDiskFile(m_Saves / stale, "half");
    CLogCapture log;
    Manager().Load();
    EXPECT_EQ(Manager().GetCount(), 1);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_Saves))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"aaaaaaaa.prf"});
    EXPECT_EQ(log.Count("removed 4 unfinished temporary files from " + m_Saves.string()), 1u) << log.Contents();
}

TEST_F(ProfileManagerTest, VolumesAreSharedAndClamped)
{
    CProfile* ann = Add(u"Ann");
    CProfile* bo = Add(u"Bo");
    // Without a current profile nothing changes.
    Manager().SetMusicVolume(10);
    EXPECT_EQ(ann->Settings.MusicVolume, 70);
    Manager().SetCurrent(ann);
    Manager().SetMusicVolume(150);
    EXPECT_EQ(ann->Settings.MusicVolume, 100);
    EXPECT_EQ(bo->Settings.MusicVolume, 100);
    EXPECT_EQ(kt::sound::CAudioManager::Instance().GetGroupVolume("music"), 100.0f);
    Manager().SetSoundVolume(-3);
    EXPECT_EQ(bo->Settings.SoundVolume, 0);
    EXPECT_EQ(kt::sound::CAudioManager::Instance().GetGroupVolume("sound"), 0.0f);
    // A new player starts with the volumes in use.
    CProfile* cy = Add(u"Cy");
    EXPECT_EQ(cy->Settings.MusicVolume, 100);
    EXPECT_EQ(cy->Settings.Difficulty, 0);
    Manager().SetDifficulty(5);
    EXPECT_EQ(Manager().GetDifficulty(), 2);
}

TEST_F(ProfileManagerTest, RemovingPlayers)
{
    CProfile* ann = Add(u"Ann");
    CProfile* bo = Add(u"Bo");
    Manager().SetCurrent(ann);
    // Volumes are shared: only a file edited by hand gives a player volumes of their own.
    bo->Settings.MusicVolume = 30;
    Manager().Save();
    const std::string annUid = ann->Uid;
    for (const char* suffix : {".save", ".save.bp"})
        WriteDiskFile(m_Saves / (annUid + suffix), "x");
    // A file outside the folder with the name a planted uid would reach.
    WriteDiskFile(m_Folder / "ab.save", "keep");

    Manager().RemoveProfile(ann);
    for (const char* suffix : {".prf", ".save", ".save.bp"})
        EXPECT_FALSE(fs::exists(m_Saves / (annUid + suffix))) << suffix;
    EXPECT_EQ(Manager().GetCount(), 1);
    EXPECT_EQ(Manager().GetCurrent(), bo);
    EXPECT_EQ(kt::sound::CAudioManager::Instance().GetGroupVolume("music"), 30.0f);
    Manager().RemoveProfile(ann); // already gone
    EXPECT_EQ(Manager().GetCount(), 1);
    Manager().RemoveProfile(bo);
    EXPECT_EQ(Manager().GetCount(), 0);
    EXPECT_EQ(Manager().GetCurrent(), nullptr);
    // With no player left, nothing is written.
    fs::remove(m_Saves / "settings.xml");
    Manager().Save();
    EXPECT_FALSE(fs::exists(m_Saves / "settings.xml"));
    EXPECT_EQ(ReadDiskFile(m_Folder / "ab.save"), "keep");
}

// A save, its copy or a profile that cannot be removed (a folder with something in it in
// its place) keeps its player whole: nothing of it is removed, the save least of all.
TEST_F(ProfileManagerTest, AFileThatCannotBeRemovedKeepsItsPlayer)
{
    struct Case {
        const char* Suffix; // the file that cannot be removed
        const char* What;
    };
    for (const Case& c : {Case{".save", "saved game"}, Case{".save.bp", "saved game"}, Case{".prf", "file"}}) {
        SCOPED_TRACE(c.Suffix);
        fs::remove_all(m_Saves);
        m_Manager.reset();
        CProfile* ann = Add(u"Ann");
        ASSERT_NE(Add(u"Bo"), nullptr);
        Manager().SetCurrent(ann);
        Manager().Save();
        const std::string uid = ann->Uid;
        const fs::path stuck = m_Saves / (uid + c.Suffix);
        WriteDiskFile(m_Saves / (uid + ".save"), "progress");
        WriteDiskFile(m_Saves / (uid + ".save.bp"), "copy");
        fs::remove(stuck);
        WriteDiskFile(stuck / "inside", "x");
        CLogCapture log;
        EXPECT_FALSE(Manager().RemoveProfile(ann));
        EXPECT_EQ(log.Count("message: The player 'Ann' is not removed: its " + std::string(c.What) + " '" +
                            stuck.string() + "' cannot be removed (Directory not empty)."),
                  1u)
            << log.Contents();
        // Nothing of the player is removed: not the save, its copy nor the profile.
        if (std::string(c.Suffix) != ".save") {
            EXPECT_EQ(ReadDiskFile(m_Saves / (uid + ".save")), "progress");
        }
        if (std::string(c.Suffix) != ".save.bp") {
            EXPECT_EQ(ReadDiskFile(m_Saves / (uid + ".save.bp")), "copy");
        }
        EXPECT_TRUE(fs::exists(m_Saves / (uid + ".prf")));
        EXPECT_EQ(Manager().GetCount(), 2);
        EXPECT_EQ(Manager().GetCurrent(), ann);
    }
}

TEST_F(ProfileManagerTest, TenPlayersAtMostEachWithTheirOwnUid)
{
    // Every player drawn from the same sequence of the C runtime's generator: a uid
    // drawn twice is drawn again.
    std::set<std::string> uids;
    for (int i = 0; i < CProfileManager::kMaxProfiles; ++i) {
        std::srand(7);
        CProfile* profile = Add(u"P");
        ASSERT_NE(profile, nullptr);
        EXPECT_TRUE(uids.insert(profile->Uid).second) << profile->Uid;
    }
    EXPECT_EQ(Add(u"Eleventh"), nullptr);
    // A uid whose files another installation left is not taken either.
    Manager().RemoveProfile(Manager().GetProfile(0));
    std::srand(7);
    const std::string first = GenerateUid();
    WriteDiskFile(m_Saves / (first + ".save"), "other");
    std::srand(7);
    CProfile* again = Add(u"Again");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(std::string(again->Uid), first);
}

// A save whose profile is lost (damaged, a folder in its place, or never written) is the
// player's progress: its player is made again on its uid, with a name the player can
// change, and nothing removes the save or gives its uid to another player.
TEST_F(ProfileManagerTest, ASaveWithoutItsProfileGetsItsPlayerBack)
{
    const std::string orphan = "k3k3k3k3";
    for (const char* suffix : {".save", ".save.bp"})
        WriteDiskFile(m_Saves / (orphan + suffix), "progress");
    WriteDiskFile(m_Saves / "b0b0b0b0.save.bp", "copy");
    WriteDiskFile(m_Saves / "notauid.save", "other");
    CLogCapture log;
    Manager().Load();
    EXPECT_EQ(Uids(), (std::vector<std::string>{"b0b0b0b0", orphan}));
    // Two players of one name are what the name editor refuses.
    EXPECT_EQ(std::u16string(Manager().GetProfile(0)->Name.GetText()), u"Player");
    EXPECT_EQ(std::u16string(Manager().GetProfile(1)->Name.GetText()), u"Player2");
    EXPECT_EQ(log.Count("the save " + (m_Saves / (orphan + ".save")).string() +
                        " had no profile; its player is made again as \"Player2\""),
              1u)
        << log.Contents();
    CProfile* ann = Add(u"Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_NE(std::string(ann->Uid), orphan);
    Manager().SetCurrent(Manager().GetProfile(1));
    Manager().Save();
    m_Manager.reset();
    Manager().Load();
    EXPECT_EQ(Manager().GetCount(), 3);
    ASSERT_NE(Manager().GetCurrent(), nullptr);
    EXPECT_EQ(std::string(Manager().GetCurrent()->Uid), orphan);
    for (const char* suffix : {".save", ".save.bp"})
        EXPECT_EQ(ReadDiskFile(m_Saves / (orphan + suffix)), "progress") << suffix;
    EXPECT_EQ(ReadDiskFile(m_Saves / "notauid.save"), "other");
}

// The volumes are everyone's: players whose files are cut short beside their saves are
// made again with the volumes the others hold, a volume a file holds no number of 0 to
// 100 for is taken from the others (never -5 read as 0 for everyone), and the start
// takes them from nobody; a player added while none is current gets them too.
TEST_F(ProfileManagerTest, APlayerMadeAgainTakesNobodysVolumes)
{
    struct Case {
        const char* What;
        std::vector<int> Damaged; // listed rows whose ".prf" is damaged
        int Current;
        // What the damage replaces in each file; none: the file is cut in half beside a save.
        std::string From = "";
        std::string To = "";
    };
    const Case cases[] = {
        {"the current player cut, listed first", {0}, 0},
        {"the current player cut, listed third", {2}, 2},
        {"the current player and another cut", {1, 3}, 3},
        {"the current player's music unreadable, listed first", {0}, 0, "music_vol=\"12\"", "music_vol=\"loud\""},
        {"the current player's music unreadable, listed third", {2}, 2, "music_vol=\"12\"", "music_vol=\"loud\""},
        {"the current player's sound unreadable", {2}, 2, "sound_vol=\"100\"", "sound_vol=\"loud\""},
        {"every player's sound unreadable but one's", {0, 1, 3}, 1, "sound_vol=\"100\"", "sound_vol=\"ten\""},
        {"the current player's volumes missing", {3}, 3, "sound_vol=\"100\" music_vol=\"12\"", ""},
        {"the current player's sound below the range, listed first", {0}, 0, "sound_vol=\"100\"", "sound_vol=\"-5\""},
        {"the current player's sound below the range, listed third", {2}, 2, "sound_vol=\"100\"", "sound_vol=\"-5\""},
        {"the current player's music above the range", {1}, 1, "music_vol=\"12\"", "music_vol=\"101\""},
    };
    kt::sound::CAudioManager& audio = kt::sound::CAudioManager::Instance();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.What);
        const std::string folder = (m_Folder / ("case" + std::to_string(i))).string();
        CProfileManager* profiles = &test::StartPlayers(folder);
        for (const char16_t* name : {u"Ann", u"Bo", u"Cy"}) {
            CProfile player;
            player.Name.Assign(name);
            ASSERT_NE(profiles->AddProfile(player), nullptr);
        }
        profiles->SetCurrent(profiles->GetProfile(c.Current));
        profiles->SetMusicVolume(12);
        profiles->SetSoundVolume(100);
        profiles->Save();
        std::vector<std::string> uids;
        for (int row = 0; row < profiles->GetCount(); ++row)
            uids.push_back(profiles->GetProfile(row)->Uid);
        CLogCapture log;
        for (const int row : c.Damaged) {
            const fs::path prf = fs::path(folder) / (uids[static_cast<size_t>(row)] + ".prf");
            std::string bytes = ReadDiskFile(prf);
            if (c.From.empty()) {
                bytes.resize(bytes.size() / 2);
                WriteDiskFile(fs::path(folder) / (uids[static_cast<size_t>(row)] + ".save"), "progress");
            } else {
                ASSERT_NE(bytes.find(c.From), std::string::npos) << bytes;
                bytes.replace(bytes.find(c.From), c.From.size(), c.To);
            }
            WriteDiskFile(prf, bytes);
        }
        audio.SetGroupVolume("music", 70);
        audio.SetGroupVolume("sound", 70);

        profiles = &test::StartPlayers(folder);
        ASSERT_EQ(profiles->GetCount(), 4);
        ASSERT_NE(profiles->GetCurrent(), nullptr);
        EXPECT_EQ(std::string(profiles->GetCurrent()->Uid), uids[static_cast<size_t>(c.Current)]);
        EXPECT_EQ(audio.GetGroupVolume("music"), 12.0f);
        EXPECT_EQ(audio.GetGroupVolume("sound"), 100.0f);
        // At the start and at the save of the quit.
        for (int written = 0; written < 2; ++written) {
            for (const std::string& uid : uids) {
                const std::string file = ReadDiskFile(fs::path(folder) / (uid + ".prf"));
                EXPECT_NE(file.find("sound_vol=\"100\" music_vol=\"12\""), std::string::npos) << file;
            }
            profiles->Save();
        }
        // The file whose volume was taken from the others is named.
        for (const int row : c.Damaged) {
            const fs::path prf = fs::path(folder) / (uids[static_cast<size_t>(row)] + ".prf");
            EXPECT_EQ(log.Count("profile " + prf.string() + " holds no readable") > 0, !c.From.empty())
                << log.Contents();
        }
        // Nobody current (the settings lost): a new player takes the volumes held.
        fs::remove(fs::path(folder) / "settings.xml");
        CProfileManager::Destroy();
        profiles = CProfileManager::Create(folder);
        profiles->Load();
        ASSERT_EQ(profiles->GetCurrent(), nullptr);
        CProfile dee;
        dee.Name.Assign(u"Dee");
        const CProfile* added = profiles->AddProfile(dee);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Settings.MusicVolume, 12);
        EXPECT_EQ(added->Settings.SoundVolume, 100);
        CProfileManager::Destroy();
    }
}

// The boxes about the players are kept beside the players' files until they are
// answered: a profile kept aside (of a player with a save, made again, and of one without,
// who is gone) and a player made again. A game ended while they showed, or where none
// could show, says them at the next start, and once answered they are said no more.
TEST_F(ProfileManagerTest, ThePlayersAreToldUntilTheBoxesAreAnswered)
{
    const std::string folder = m_Saves.string();
    CProfileManager* profiles = &test::StartPlayers(folder);
    for (const char16_t* name : {u"Bo", u"Cy"}) {
        CProfile player;
        player.Name.Assign(name);
        ASSERT_NE(profiles->AddProfile(player), nullptr);
    }
    profiles->Save();
    const std::string ann = profiles->GetProfile(0)->Uid;
    const std::string bo = profiles->GetProfile(1)->Uid;
    const std::string save = (m_Saves / (ann + ".save")).string();
    WriteDiskFile(save, "progress");
    std::vector<std::string> told;
    for (const std::string& uid : {ann, bo}) {
        const fs::path prf = m_Saves / (uid + ".prf");
        const std::string whole = ReadDiskFile(prf);
        WriteDiskFile(prf, whole.substr(0, whole.size() / 2));
        told.push_back("Can't load profile '" + prf.string() + "': it is cut short. It is kept as '" + prf.string() +
                       ".bad'.");
    }
    told.push_back("The saved game '" + save + "' had lost its player. It is kept, and its player is back as 'Player'");
    const std::vector<fs::path> kept = {m_Saves / (ann + ".prf.untold"), m_Saves / (bo + ".prf.untold"),
                                        m_Saves / (ann + ".untold")};
    // Boxes off, as when the game ends while one shows: said, and kept for the next start.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        CLogCapture log;
        profiles = &test::StartPlayers(folder);
        for (const std::string& message : told)
            EXPECT_EQ(log.Count("message: " + message), 1u) << log.Contents();
        for (const fs::path& path : kept) {
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
            EXPECT_EQ(ModeOf(path), fs::perms::owner_read | fs::perms::owner_write) << path;
        }
        EXPECT_EQ(profiles->GetCount(), 2);
    }
    {
        test::CShownBoxes shown;
        profiles = &test::StartPlayers(folder);
        for (const std::string& message : told)
            EXPECT_EQ(shown.Naming(message).size(), 1u) << ::testing::PrintToString(shown.Shown);
    }
    for (const fs::path& path : kept)
        EXPECT_FALSE(fs::exists(path)) << path;
    {
        CLogCapture log;
        test::StartPlayers(folder);
        EXPECT_EQ(log.Count("message: "), 0u) << log.Contents();
    }
    CProfileManager::Destroy();
}

// A damaged "settings.xml" is kept aside and said; what it still names is kept.
TEST_F(ProfileManagerTest, DamagedSettingsAreKeptAsideAndWhatTheyNameStays)
{
    const std::string whole = "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"0\" "
                              "preserve_aspect_ratio=\"true\" current_profile_uid=\"bbbbbbbb\"/>\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
        std::string current;
        int screenMode;
    };
    const std::vector<Case> cases = {
        {"whole", whole, nullptr, "bbbbbbbb", 0},
        {"cut after the uid", whole.substr(0, whole.size() - 3), "is cut short", "bbbbbbbb", 0},
        {"cut to 33 bytes", whole.substr(0, 33), "is cut short", "", 1},
        {"a damaged tag, the uid intact", "<?xml version=\"1.0\"?>\n<Game\x01 current_profile_uid=\"bbbbbbbb\"",
         "is cut short", "bbbbbbbb", 1},
        {"not XML, the uid intact", "\x01\x02<<current_profile_uid=\"bbbbbbbb\"", "is not readable XML", "bbbbbbbb", 1},
        {"empty", "", "cannot be read: it is empty", "", 1},
        {"a folder", "", "cannot be read: it is a folder", "", 1},
        // The two files swapped: a player is no settings, and is not written over.
        {"a player's file", ProfileXml("bbbbbbbb", " difficulty=\"2\""), "holds no <GameSettings> but <Profile>", "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_Saves);
        m_Manager.reset();
        Manager();
        for (const char* uid : {"aaaaaaaa", "bbbbbbbb"})
            WriteDiskFile(m_Saves / (std::string(uid) + ".prf"), ProfileXml(uid));
        if (std::string(c.what) == "a folder")
            fs::create_directories(m_Saves / "settings.xml");
        else
            WriteDiskFile(m_Saves / "settings.xml", c.bytes);
        CLogCapture log;
        Manager().Load();
        EXPECT_EQ(Manager().GetCurrent() ? std::string(Manager().GetCurrent()->Uid) : "", c.current);
        EXPECT_EQ(Manager().GetScreenMode(), c.screenMode);
        const std::string path = (m_Saves / "settings.xml").string();
        if (!c.problem) {
            EXPECT_FALSE(fs::exists(path + ".bad"));
            continue;
        }
        EXPECT_EQ(log.Count("settings " + path + " " + c.problem + "; moved aside as " + path + ".bad"), 1u)
            << log.Contents();
        if (fs::is_regular_file(path + ".bad")) {
            EXPECT_EQ(ReadDiskFile(path + ".bad"), c.bytes);
        }
        Manager().Save();
        EXPECT_TRUE(fs::exists(path + ".bad"));
        EXPECT_TRUE(fs::is_regular_file(path));
    }
}

TEST(GenerateUidTest, EightLowerCaseLettersAndDigits)
{
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(IsValidUid(GenerateUid().c_str()));
    for (const char* bad : {"", "abc", "abcdefghi", "abcdefg", "ABCDEFGH", "../../ab", "abcd efg"})
        EXPECT_FALSE(IsValidUid(bad)) << bad;
    EXPECT_FALSE(IsValidUid(nullptr));
}

} // namespace
} // namespace game
