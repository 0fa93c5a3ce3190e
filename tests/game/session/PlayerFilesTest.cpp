/*
 * Damages the files of two players on disk in many ways, starts the game on them, and checks who
 * plays what, what the player and the log are told, and that no bytes are lost without a newer
 * copy. MakePlayers writes a fresh folder and keeps its bytes in m_Made; a test then spoils a
 * file, StartAndContinue plays the start up to the next save, and Listing reads back what the
 * folder holds. The profile manager is one shared instance, so the tests destroy it before they
 * make another on the same folder. The later tests cover saves that cannot be written, a new game
 * over an old save, the removal of a player and a kill during the end of the game.
 */
#include "tests/game/ShownBoxes.h"
#include "tests/game/hud/HudTestSupport.h"
#include "tests/game/profiles/PlayersAtStart.h"
#include "tests/game/session/ExampleQuestFolder.h"
#include "tests/qe/QuestTestSupport.h"

#include "core/diag/MessageBox.h"
#include "game/play/FrontEndLinks.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileMapping.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/KilledAt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::CTempFolder;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;
using WindowPtr = boost::intrusive_ptr<CGameWindow>;

// Ann (current) and Bo, each with a save and its copy; the door of the hall tells the
// four apart. What a player continues from is named by its owner and kind.
const char* const kAnn = "pppppppp";
// The uids are eight characters long and the tests count on it: substr(8) cuts a file name down to
// its suffix, and replace(..., 8, ...) puts one uid in the place of another.
const char* const kBo = "cccccccc";
// Sorts between the other two, and no profile made by MakePlayers has it.
const char* const kStray = "oooooooo";
const std::map<uint16_t, std::string> kProgress = {
    {34, "Ann's save"}, {31, "Ann's copy"}, {22, "Bo's save"}, {21, "Bo's copy"}};

// The folder of the players as the game leaves it, then every form of damage to one of
// its files, then a start of the game as the player makes it: profiles loaded, a player
// chosen, Continue pressed (and the corrupt-profile dialog answered), and the next save.
class PlayerFilesTest : public ::testing::Test {
protected:
    // Both settings are made through free functions and would outlast the fixture. The links hold
    // a lambda that refers to a local bool of the test, which is gone by the time the next test
    // runs.
    void TearDown() override
    {
        kt::platform::ClearUnreadableForTests();
        SetFrontEndLinks({});
    }

    // Frames of 16 ms until the scripts are idle; the first idle frame after a load saves.
    void RunUntilIdle(CGameWindow& window)
    {
        // The first frame runs even when the scripts are idle already, since that is the frame
        // that saves. The limit of 100 frames, 1.6 seconds of game time, ends a script that hangs.
        for (int i = 0; i < 100 && (i == 0 || window.IsScriptBusy()); ++i) {
            // The clock moves before the update, so that each frame sees 16 ms gone by.
            m_Time.Step(16);
            window.OnUpdate();
        }
        // A failure leaves this helper but not its caller, which goes on with the window as it is.
        ASSERT_FALSE(window.IsScriptBusy());
    }

    // With no name the path ends in a separator, as joining an empty path adds one;
    // StartAndContinue has to allow for this when it searches the boxes.
    std::string Saves(const std::string& name = "") const { return (m_Folder / "saves" / name).string(); }

    // Marks the level with a number and saves it at once. A second call turns the save of the
    // first into the copy.
    static void Door(CGameWindow& window, uint16_t flags)
    {
        window.GetLevel()->FindObjectByPath("hall/exit_door")->SetStateFlags(flags);
        window.WriteSaveFile();
    }

    // Every file of the folder as the game writes them; their bytes in m_Made.
    void MakePlayers()
    {
        // Clears what an earlier row left, files set aside included, so that names such as
        // ".corrupt" are free again.
        fs::remove_all(Saves());
        // The manager of the previous round still describes the old folder and must go before a
        // new one is created.
        CProfileManager::Destroy();
        CProfileManager* profiles = CProfileManager::Create(Saves());
        // The profiles are written by hand so that their uids are known beforehand. The test uid
        // == kAnn compares pointers, which works because the list is made of the constants
        // themselves; equal text from elsewhere would not match.
        for (const char* uid : {kAnn, kBo})
            WriteDiskFile(Saves(std::string(uid) + ".prf"),
                          std::string("<?xml version=\"1.0\"?>\n<Profile name=\"") + (uid == kAnn ? "Ann" : "Bo") +
                              "\" uid=\"" + uid + "\"/>\n");
        profiles->Load();
        // Player() below gives null for a profile that did not load, so both must be there before
        // SetCurrent is called with its result.
        ASSERT_EQ(profiles->GetCount(), 2);
        // Ann comes last so that she is the current player when the settings are saved; the rows
        // that leave the settings alone count on that.
        for (const char* uid : {kBo, kAnn}) {
            profiles->SetCurrent(Player(uid));
            WindowPtr window(new CGameWindow());
            ASSERT_TRUE(window->InitLevel("level_01", nullptr));
            // The order of the two saves decides which is which: Ann's 31 is written first and
            // becomes the copy, then 34 is the save. For Bo it is 21, then 22, as in kProgress.
            Door(*window, uid == kAnn ? 31 : 21);
            Door(*window, uid == kAnn ? 34 : 22);
        }
        // Comes after the last SetCurrent, so that the settings name Ann.
        profiles->Save();
        CProfileManager::Destroy();
        // The names must be those of this round alone: the check for lost files goes through every
        // entry.
        m_Made.clear();
        for (const auto& entry : fs::directory_iterator(Saves()))
            m_Made[entry.path().filename().string()] = ReadDiskFile(entry.path());
    }
    // Looks in the manager that exists now, so a pointer from it must not be kept across
    // CProfileManager::Destroy(). Null when no profile has the uid.
    static CProfile* Player(const std::string& uid)
    {
        CProfileManager* profiles = CProfileManager::Instance();
        for (int i = 0; i < profiles->GetCount(); ++i) {
            if (uid == profiles->GetProfile(i)->Uid)
                return profiles->GetProfile(i);
        }
        return nullptr;
    }

    // The start; who plays what afterwards.
    std::string StartAndContinue(bool& dialogShown)
    {
        CProfileManager* profiles = &test::StartPlayers(Saves());
        dialogShown = false;
        // Made beforehand and captured by value, so the lambda shares ownership and the dialog
        // lives as long as the link does.
        kt::gui::CBaseWindowPtr dialog(new kt::gui::CBaseWindow());
        // The second link is the one that makes the corrupt-profile dialog; being called is what
        // sets dialogShown.
        SetFrontEndLinks({nullptr, [&dialogShown, dialog] {
                              dialogShown = true;
                              return dialog;
                          }});
        WindowPtr window(new CGameWindow());
        // False asks to continue; the test of a new game passes true.
        window->StartGame(false);
        // Three ways on: the dialog is answered with its OK event, a player without a save gets a
        // new game, and a loaded save needs nothing more. Without the first two there would be no
        // level to read the door from.
        if (dialogShown)
            window->OnEvent("corrupt_dlg_ok", nullptr);
        else if (!window->IsGameStarted())
            window->StartNewGame(); // what the next update does without a save
        // Read before any frame runs, so the flags are those that were loaded and not what play
        // made of them.
        const uint16_t door = window->GetLevel()->FindObjectByPath("hall/exit_door")->GetStateFlags();
        // A door with flags that are not in kProgress belongs to none of the four files, and is
        // told as "a new game". Flags of 31 give "Ann's copy".
        const auto progress = kProgress.find(door);
        // Runs up to the save that follows a load. That save replaces files, which is why so many
        // rows list "A.save.bp" among the replaced ones.
        RunUntilIdle(*window);
        // What is said of the player's files: the other boxes name the pictures and fonts
        // this folder lacks.
        m_Boxes.erase(std::remove_if(m_Boxes.begin(), m_Boxes.end(),
                                     [this](const std::string& box) {
                                         // A box is dropped when it names neither a path inside
                                         // the folder nor the folder itself. Saves() ends in a
                                         // separator, so it misses a box that quotes the bare
                                         // folder; the second search finds that one by its closing
                                         // quote.
                                         return box.find(Saves()) == std::string::npos &&
                                                box.find((m_Folder / "saves").string() + "\"") == std::string::npos;
                                     }),
                      m_Boxes.end());
        // The name and the uid are both told, because they can come apart: a lost profile made
        // again reads "Player (pppppppp) plays Ann's save".
        const CProfile* current = profiles->GetCurrent();
        return kt::core::WideToUtf8(std::u16string(current->Name.GetText())) + " (" + current->Uid + ") plays " +
               (progress == kProgress.end() ? std::string("a new game") : progress->second);
    }

    // Every name under the folder, what is under a folder with it; the bytes of every
    // regular file found, links not followed.
    std::string Listing(std::set<std::string>& contents) const
    {
        std::vector<std::string> names;
        for (auto it = fs::recursive_directory_iterator(Saves()); it != fs::recursive_directory_iterator(); ++it) {
            // Files kept aside may still have mode 000, and reading them below would fail. Errors
            // go into a throwaway error code, since a link that leads nowhere has no target whose
            // mode could change.
            fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                            *std::make_unique<std::error_code>());
            std::string name = fs::relative(it->path(), Saves()).string();
            // Links are asked for first, because is_directory() follows a link and would report
            // its target.
            if (it->is_symlink())
                name += "@";
            else if (it->is_directory())
                name += "/";
            else
                contents.insert(ReadDiskFile(it->path()));
            names.push_back(name);
        }
        // The iterator gives the names in no fixed order; sorting makes the text comparable with
        // that of Sorted.
        std::sort(names.begin(), names.end());
        std::string listing;
        for (const std::string& name : names)
            listing += (listing.empty() ? "" : " ") + name;
        return listing;
    }

    // The clock that RunUntilIdle steps by hand, so that the frames do not depend on real time.
    test::CDrivenGameTime m_Time;
    test::CExampleQuestFolder m_Folder{"kt_player_files"};
    // Has to be declared before m_Boxes, which is bound to its list when the fixture is built.
    test::CShownBoxes m_Shown;
    // The list inside m_Shown and not a copy: clearing or filtering it changes what m_Shown holds.
    std::vector<std::string>& m_Boxes = m_Shown.Shown;
    std::map<std::string, std::string> m_Made; // file name -> bytes
};

// One row a damaged form of one file. Names in the expected texts: "A" is Ann's uid, "B"
// Bo's, "O" a uid no profile has, "S/" the saves folder.
struct SDamage {
    // Written in the short names; Expand turns it into the real one, so "A.save.bp" becomes
    // "pppppppp.save.bp".
    const char* file; // the file damaged, "A.save" ...
    // Picks the branch of the test that does the damage, so the text must match there letter for
    // letter.
    const char* form;
    // The whole list in order, after the boxes about other things are dropped; an empty list means
    // the player is told nothing.
    std::vector<std::string> boxes; // what the player sees
    std::string plays;              // who plays what after Continue
    // Each is looked for anywhere in the log, so part of a line is enough and their order is not
    // checked.
    std::vector<std::string> log;   // lines the log must hold
    // The complete listing in the form Listing gives it: "/" after a folder, "@" after a link. The
    // order does not matter, as the test sorts it.
    std::string files;              // what the folder holds afterwards
    // Bytes the player made that a newer copy replaced: any other file's bytes are kept.
    std::vector<std::string> replaced;
    // Stands last with a default, so that rows without the dialog can leave it out.
    bool dialog = false; // the corrupt-profile dialog is shown, and answered
};

// Turns "S/A.save" into the saves folder's path followed by "/pppppppp.save", and "Ann (A)" into
// "Ann (pppppppp)".
std::string Expand(std::string text, const std::string& saves)
{
    // The letters are matched with their dot or brackets, so the first letters of "Ann" and "Bo"
    // in the same texts stay as they are.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"S/", saves + "/"}, {"A.", std::string(kAnn) + "."}, {"B.", std::string(kBo) + "."},
        {"O.", std::string(kStray) + "."}, {"(A)", std::string("(") + kAnn + ")"}, {"(B)", std::string("(") + kBo + ")"},
        {"(O)", std::string("(") + kStray + ")"}};
    for (const auto& [from, to] : names) {
        // The search goes on behind the text just put in, so a replacement that holds its own key
        // is not expanded again without end.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// The names of a listing in byte order.
std::string Sorted(const std::string& listing)
{
    // Expanding changes the order: "A.prf B.prf" becomes "pppppppp.prf cccccccc.prf", and in byte
    // order Bo's file comes first. The listing from the disk is sorted the same way.
    std::vector<std::string> names;
    for (size_t at = 0; at < listing.size();) {
        // The last name has no space behind it, so find gives npos; the smaller of the two is then
        // the end of the text, and at = end + 1 ends the loop.
        const size_t end = std::min(listing.find(' ', at), listing.size());
        names.push_back(listing.substr(at, end - at));
        at = end + 1;
    }
    std::sort(names.begin(), names.end());
    std::string sorted;
    for (const std::string& name : names)
        sorted += (sorted.empty() ? "" : " ") + name;
    return sorted;
}

// The folder with nothing set aside: what a start that found no fault, or mended one in place,
// leaves behind.
const char* const kAll = "A.prf A.save A.save.bp B.prf B.save B.save.bp settings.xml";

TEST_F(PlayerFilesTest, EveryDamagedFormOfAPlayersFiles)
{
    const std::string damagedSave = "its size is not that of its blocks";
    // Told whenever the save is unusable and its copy is good, whatever the form of the damage;
    // the log lines are what tell the forms apart.
    const std::string fromCopy = "Error: The last save 'S/A.save' could not be read: play goes on from the copy saved "
                                 "before it. The damaged file is kept as 'S/A.save.corrupt'.";
    const std::string lost = "Error: The saved game 'S/A.save' had lost its player. It is kept, and its player is back "
                             "as 'Player': choose another name in the player list if you like.";
    // In the first row A.save gets mode 000. The load fails, the file moves to A.save.corrupt, and
    // the copy with door 31 is played: "Ann (A) plays Ann's copy". The next save writes A.save
    // anew and replaces the copy, so the row expects one more file than kAll and lists "A.save.bp"
    // as replaced.
    const std::vector<SDamage> table = {
        // The save.
        {"A.save", "unreadable", {fromCopy}, "Ann (A) plays Ann's copy",
         {"save file S/A.save is unusable: it cannot be read: Permission denied", "S/A.save is kept as S/A.save.corrupt",
          "play goes on from the copy S/A.save.bp"},
         "A.prf A.save A.save.bp A.save.corrupt B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        {"A.save", "empty", {fromCopy}, "Ann (A) plays Ann's copy",
         {"save file S/A.save is unusable: it cannot be read: it is empty", "S/A.save is kept as S/A.save.corrupt"},
         "A.prf A.save A.save.bp A.save.corrupt B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        {"A.save", "cut", {fromCopy}, "Ann (A) plays Ann's copy",
         {"save file S/A.save is unusable: " + damagedSave, "S/A.save is kept as S/A.save.corrupt"},
         "A.prf A.save A.save.bp A.save.corrupt B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        {"A.save", "a folder", {fromCopy}, "Ann (A) plays Ann's copy",
         {"save file S/A.save is unusable: it cannot be read: it is a folder", "S/A.save is kept as S/A.save.corrupt"},
         "A.prf A.save A.save.bp A.save.corrupt/ A.save.corrupt/inside B.prf B.save B.save.bp settings.xml",
         {"A.save.bp"}},
        {"A.save", "a link to elsewhere", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"}, kAll,
         {"A.save.bp"}},
        {"A.save", "a link that leads nowhere", {fromCopy}, "Ann (A) plays Ann's copy",
         {"save file S/A.save is unusable: it is a link that leads nowhere", "S/A.save is kept as S/A.save.corrupt"},
         "A.prf A.save A.save.bp A.save.corrupt@ B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        // A pair kept aside keeps names that go together, whatever was set aside before.
        {"A.save",
         "and its copy unreadable, beside a save kept earlier",
         {"Error: The saved game 'S/A.save' and its copy could not be read. They are kept as 'S/A.save.corrupt.2' and "
          "'S/A.save.corrupt.2.bp', and a new game starts."},
         "Ann (A) plays a new game",
         {"S/A.save is kept as S/A.save.corrupt.2", "S/A.save.bp is kept as S/A.save.corrupt.2.bp"},
         "A.prf A.save A.save.corrupt A.save.corrupt.2 A.save.corrupt.2.bp B.prf B.save B.save.bp settings.xml",
         {},
         true},
        {"A.save", "swapped with another player's", {}, "Ann (A) plays Bo's save", {"loaded the save S/A.save"}, kAll,
         {"A.save.bp"}},
        {"A.save", "named by a uid no player has",
         {"Error: The saved game 'S/O.save' had lost its player. It is kept, and its player is back as 'Player': "
          "choose another name in the player list if you like."},
         "Ann (A) plays Ann's copy", {"the save S/O.save had no profile; its player is made again as \"Player\""},
         "A.prf A.save A.save.bp B.prf B.save B.save.bp O.prf O.save settings.xml", {}},
        // Its copy: the save is read first, and the next save replaces the copy.
        {"A.save.bp", "unreadable", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"}, kAll,
         {"A.save.bp"}},
        {"A.save.bp", "empty", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"}, kAll, {"A.save.bp"}},
        {"A.save.bp", "cut", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"}, kAll, {"A.save.bp"}},
        // What the player put there moves at the first save, and the player is told where.
        {"A.save.bp", "a folder",
         {"Error: The folder 'S/A.save.bp' stood where the copy of the saved game goes: it is kept as "
          "'S/A.save.bp.corrupt'."},
         "Ann (A) plays Ann's save", {"S/A.save.bp is kept as S/A.save.bp.corrupt"},
         "A.prf A.save A.save.bp A.save.bp.corrupt/ A.save.bp.corrupt/inside B.prf B.save B.save.bp settings.xml",
         {"A.save.bp"}},
        {"A.save.bp", "a link to elsewhere", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"}, kAll,
         {"A.save.bp"}},
        // Bo's copy, in Ann's place, is replaced by Ann's next save.
        {"A.save.bp", "swapped with another player's", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"},
         kAll, {"A.save.bp", "B.save.bp"}},
        {"A.save.bp", "named by a uid no player has",
         {"Error: The saved game 'S/O.save' had lost its player. It is kept, and its player is back as 'Player': "
          "choose another name in the player list if you like."},
         "Ann (A) plays Ann's save", {"the save S/O.save had no profile"},
         "A.prf A.save A.save.bp B.prf B.save B.save.bp O.prf O.save.bp settings.xml", {}},
        // The profile: the save is its player's whatever happens to the profile.
        {"A.prf", "unreadable",
         {"Error: Can't load profile 'S/A.prf': it cannot be read: Permission denied. It is kept as 'S/A.prf.bad'.",
          "Error: The saved game 'S/A.save' had lost its player. It is kept, and its player is back as 'Player': "
          "choose another name in the player list if you like."},
         "Player (A) plays Ann's save",
         {"profile S/A.prf cannot be read: Permission denied; moved aside as S/A.prf.bad"},
         "A.prf A.prf.bad A.save A.save.bp B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        {"A.prf", "empty",
         {"Error: Can't load profile 'S/A.prf': it cannot be read: it is empty. It is kept as 'S/A.prf.bad'.",
          "Error: The saved game 'S/A.save' had lost its player. It is kept, and its player is back as 'Player': "
          "choose another name in the player list if you like."},
         "Player (A) plays Ann's save", {"profile S/A.prf cannot be read: it is empty; moved aside as S/A.prf.bad"},
         "A.prf A.prf.bad A.save A.save.bp B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        {"A.prf", "cut",
         {"Error: Can't load profile 'S/A.prf': it is cut short. It is kept as 'S/A.prf.bad'.",
          "Error: The saved game 'S/A.save' had lost its player. It is kept, and its player is back as 'Player': "
          "choose another name in the player list if you like."},
         "Player (A) plays Ann's save", {"profile S/A.prf is cut short; moved aside as S/A.prf.bad"},
         "A.prf A.prf.bad A.save A.save.bp B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        {"A.prf", "a folder",
         {"Error: Can't load profile 'S/A.prf': it cannot be read: it is a folder. It is kept as 'S/A.prf.bad'.",
          "Error: The saved game 'S/A.save' had lost its player. It is kept, and its player is back as 'Player': "
          "choose another name in the player list if you like."},
         "Player (A) plays Ann's save", {"profile S/A.prf cannot be read: it is a folder; moved aside as S/A.prf.bad"},
         "A.prf A.prf.bad/ A.prf.bad/inside A.save A.save.bp B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        // What a profile must hold.
        {"A.prf", "without its name",
         {"Error: Can't load profile 'S/A.prf': it holds no name. It is kept as 'S/A.prf.bad'.", lost},
         "Player (A) plays Ann's save", {"profile S/A.prf holds no name; moved aside as S/A.prf.bad"},
         "A.prf A.prf.bad A.save A.save.bp B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        {"A.prf", "under another element",
         {"Error: Can't load profile 'S/A.prf': it holds no <Profile> but <Profilf>. It is kept as 'S/A.prf.bad'.",
          lost},
         "Player (A) plays Ann's save", {"profile S/A.prf holds no <Profile> but <Profilf>; moved aside"},
         "A.prf A.prf.bad A.save A.save.bp B.prf B.save B.save.bp settings.xml", {"A.save.bp"}},
        // The player made again takes a name no other player has.
        {"A.prf", "cut, beside a player named Player",
         {"Error: Can't load profile 'S/A.prf': it is cut short. It is kept as 'S/A.prf.bad'.",
          "Error: The saved game 'S/A.save' had lost its player. It is kept, and its player is back as 'Player2': "
          "choose another name in the player list if you like."},
         "Player2 (A) plays Ann's save", {"its player is made again as \"Player2\""},
         "A.prf A.prf.bad A.save A.save.bp B.prf B.save B.save.bp settings.xml", {"A.save.bp", "B.prf"}},
        {"A.prf", "a link to elsewhere", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"}, kAll,
         {"A.save.bp"}},
        {"A.prf", "swapped with another player's", {}, "Bo (A) plays Ann's save",
         {"profile S/A.prf holds the uid \"cccccccc\"; the uid of its file name is kept",
          "profile S/B.prf holds the uid \"pppppppp\"; the uid of its file name is kept"},
         kAll, {"A.save.bp", "A.prf", "B.prf"}},
        {"A.prf", "a uid that differs from its name", {}, "Ann (A) plays Ann's save",
         {"profile S/A.prf holds the uid \"pppppppq\"; the uid of its file name is kept"}, kAll,
         {"A.save.bp", "A.prf"}},
        // The settings: kept aside when damaged; the player it still names stays current.
        {"settings.xml", "unreadable", {}, "Bo (B) plays Bo's save",
         {"settings S/settings.xml cannot be read: Permission denied; moved aside as S/settings.xml.bad"},
         "A.prf A.save A.save.bp B.prf B.save B.save.bp settings.xml settings.xml.bad", {"B.save.bp", "settings.xml"}},
        {"settings.xml", "empty", {}, "Bo (B) plays Bo's save",
         {"settings S/settings.xml cannot be read: it is empty; moved aside as S/settings.xml.bad"},
         "A.prf A.save A.save.bp B.prf B.save B.save.bp settings.xml settings.xml.bad", {"B.save.bp"}},
        {"settings.xml", "cut", {}, "Ann (A) plays Ann's save",
         {"settings S/settings.xml is cut short; moved aside as S/settings.xml.bad",
          "the settings are the defaults; the current player stays pppppppp"},
         "A.prf A.save A.save.bp B.prf B.save B.save.bp settings.xml settings.xml.bad", {"A.save.bp"}},
        {"settings.xml", "a folder", {}, "Bo (B) plays Bo's save",
         {"settings S/settings.xml cannot be read: it is a folder; moved aside as S/settings.xml.bad"},
         "A.prf A.save A.save.bp B.prf B.save B.save.bp settings.xml settings.xml.bad/ settings.xml.bad/inside",
         {"B.save.bp"}},
        {"settings.xml", "a link to elsewhere", {}, "Ann (A) plays Ann's save", {"loaded the save S/A.save"}, kAll,
         {"A.save.bp"}},
        {"settings.xml", "swapped with another player's", {}, "Bo (B) plays Bo's save", {"loaded the save S/B.save"},
         kAll, {"B.save.bp", "settings.xml"}},
        {"settings.xml", "a uid that differs from its name", {}, "Bo (B) plays Bo's save",
         {"loaded the save S/B.save"}, kAll, {"B.save.bp", "settings.xml"}},
    };
    const std::string saves = (m_Folder / "saves").string();
    // Beside the saves folder and not in it, so Listing does not see the target and MakePlayers
    // does not remove it.
    const std::string elsewhere = (m_Folder / "elsewhere").string();
    for (const SDamage& row : table) {
        SCOPED_TRACE(std::string(row.file) + ", " + row.form);
        // Every row starts from whole files, so the rows do not depend on each other's order.
        MakePlayers();
        const std::string file = Expand(row.file, saves);
        const std::string path = Saves(file);
        // Bo's file of the same kind: "pppppppp.save.bp" loses its first eight characters and
        // becomes "cccccccc.save.bp". The settings belong to no single player, so there it is the
        // same file.
        const std::string other = Saves(file == "settings.xml" ? file : std::string(kBo) + file.substr(8));
        const std::string form = row.form;
        // The bytes the damaged file is to hold. The branches below change them, and the end of
        // the row looks for them in the folder.
        std::string made = m_Made[file];
        if (form == "unreadable") {
            ::chmod(path.c_str(), 0);
            // Root reads a file of mode 000 all the same: its open fails as another user's.
            if (::geteuid() == 0)
                kt::platform::MakeUnreadableForTests(path);
        } else if (form == "empty") {
            made.clear();
        } else if (form == "cut" || form == "cut, beside a player named Player") {
            // Three bytes off the end: the XML files lose part of their closing text, and a save
            // no longer has the size its blocks call for.
            made.resize(made.size() - 3);
            // True for the form with the second player: Bo is renamed "Player", so that the name a
            // remade player would get is taken and "Player2" is expected.
            if (form != "cut") {
                std::string bo = m_Made[std::string(kBo) + ".prf"];
                WriteDiskFile(Saves(std::string(kBo) + ".prf"), bo.replace(bo.find("\"Bo\""), 4, "\"Player\""));
            }
        } else if (form == "without its name") {
            // The eleven characters are name="Ann" and the space behind it, which leaves an
            // element that is still well formed.
            made.erase(made.find("name=\"Ann\" "), 11);
        } else if (form == "under another element") {
            // Both texts are nine characters long; the file stays whole and differs from a profile
            // in one letter of the element's name.
            made.replace(made.find("<Profile "), 9, "<Profilf ");
        } else if (form == "a link that leads nowhere") {
            // The file has to go first, as a link cannot be made under a name that exists.
            fs::remove(path);
            fs::create_symlink(m_Folder / "nowhere", path);
            // Nothing is left whose bytes could be looked for; the empty text turns that check off
            // at the end of the row.
            made.clear();
        } else if (form == "and its copy unreadable, beside a save kept earlier") {
            // Takes the name ".corrupt" beforehand, so the pair has to move on to ".corrupt.2" and
            // ".corrupt.2.bp" together, though ".corrupt.bp" would still be free.
            WriteDiskFile(path + ".corrupt", "kept earlier");
            for (const std::string& name : {path, path + ".bp"}) {
                ::chmod(name.c_str(), 0);
                // Mode 000 does not stop root, so the platform layer is told to fail the open; the
                // row then gives the same result for either user.
                if (::geteuid() == 0)
                    kt::platform::MakeUnreadableForTests(name);
            }
        } else if (form == "a folder") {
            fs::remove(path);
            fs::create_directories(path);
            WriteDiskFile(path + "/inside", "inside");
            // The file inside is now what the player put there, and the one whose bytes must be
            // found again after the folder has moved.
            made = "inside";
        } else if (form == "a link to elsewhere") {
            WriteDiskFile(elsewhere, made);
            fs::remove(path);
            // The game finds the right bytes through the link, so the load succeeds; what the row
            // tests is the write that follows.
            fs::create_symlink(elsewhere, path);
        } else if (form == "swapped with another player's") {
            // The settings have no counterpart to swap with, so the uid they hold is exchanged
            // instead: the current player becomes Bo.
            if (file == "settings.xml")
                made.replace(made.find(kAnn), 8, kBo);
            else
                made = m_Made[fs::path(other).filename().string()];
            // The other half of the swap: Bo's name gets Ann's bytes here, while Ann's name gets
            // Bo's in the write below.
            if (file != "settings.xml")
                WriteDiskFile(other, m_Made[file]);
        } else if (form == "named by a uid no player has") {
            // The file moves to the stray uid and Ann is left without it; its bytes stay as they
            // were.
            fs::rename(path, Saves(kStray + file.substr(8)));
        } else if (form == "a uid that differs from its name") {
            // In the settings the uid must belong to nobody, and the rows then expect Bo to play.
            // In a profile it differs from the file's name in the last letter, and the name is
            // expected to win.
            const std::string uid = file == "settings.xml" ? "zzzzzzzz" : "pppppppq";
            made.replace(made.find(kAnn), 8, uid);
        }
        // These forms have already put the disk in its final state. Writing here would bring back
        // a file that was moved away, go through a link or fail on a folder; the remaining forms
        // have changed the bytes in memory and still need the write.
        if (form != "a folder" && form != "a link to elsewhere" && form != "unreadable" &&
            form != "named by a uid no player has" && form != "a link that leads nowhere" &&
            form != "and its copy unreadable, beside a save kept earlier")
            WriteDiskFile(path, made);
        // Making the players may have shown boxes of its own, and the row is about those of the
        // start.
        m_Boxes.clear();
        // Starts after the damage, so the lines found are those of the start under test.
        kt::graphics::test::CLogCapture log;
        bool dialogShown = false;
        EXPECT_EQ(StartAndContinue(dialogShown), Expand(row.plays, saves));
        EXPECT_EQ(dialogShown, row.dialog);
        // The files set aside are read next, which the mark set for root would prevent.
        kt::platform::ClearUnreadableForTests();
        std::vector<std::string> boxes;
        for (const std::string& box : row.boxes)
            boxes.push_back(Expand(box, saves));
        // Compares the whole list, so a box too many fails the row as well as one that is missing.
        EXPECT_EQ(m_Boxes, boxes);
        const std::string text = log.Text();
        for (const std::string& line : row.log)
            EXPECT_NE(text.find(Expand(line, saves)), std::string::npos) << Expand(line, saves) << "\n" << text;
        std::set<std::string> contents;
        // Also fills contents, which the checks below need.
        EXPECT_EQ(Listing(contents), Sorted(Expand(row.files, saves)));
        // Nothing the player made is lost, unless a newer copy of it was written.
        for (const auto& [name, bytes] : m_Made) {
            // An entry in replaced lifts the check for that file; it does not demand that the old
            // bytes are gone.
            const bool replaced = std::find_if(row.replaced.begin(), row.replaced.end(), [&](const std::string& r) {
                                      return Expand(r, saves) == name;
                                  }) != row.replaced.end();
            // The damaged file is left to the check below: what must survive there is its damaged
            // form and not what m_Made holds.
            if (!replaced && name != file) {
                EXPECT_TRUE(contents.count(bytes)) << name << " is lost";
            }
        }
        // Skipped when there are no bytes to find, when the bytes lie elsewhere, and when the row
        // says that the file itself is replaced. The list is searched for the short name here,
        // since both sides come from the table unexpanded.
        if (!made.empty() && form != "a link to elsewhere" &&
            std::find(row.replaced.begin(), row.replaced.end(), std::string(row.file)) == row.replaced.end()) {
            EXPECT_TRUE(contents.count(made)) << "the damaged " << file << " is lost";
        }
        if (form == "a link to elsewhere") {
            // The saves after the load must put a file in the link's place and leave the link's
            // target with the bytes it had.
            EXPECT_EQ(ReadDiskFile(elsewhere), m_Made[file]) << "written through the link";
        }
    }
}

// Both files of the save unusable: the dialog, and both kept aside before a new game
// takes their names.
TEST_F(PlayerFilesTest, ASaveAndCopyThatCannotBeReadAreKeptAndSaid)
{
    MakePlayers();
    // With both files unreadable there is nothing to go on from, which is the case that brings up
    // the dialog.
    for (const char* suffix : {".save", ".save.bp"}) {
        const std::string path = Saves(std::string(kAnn) + suffix);
        ::chmod(path.c_str(), 0);
        if (::geteuid() == 0)
            kt::platform::MakeUnreadableForTests(path);
    }
    kt::graphics::test::CLogCapture log;
    bool dialogShown = false;
    EXPECT_EQ(StartAndContinue(dialogShown), std::string("Ann (") + kAnn + ") plays a new game");
    EXPECT_TRUE(dialogShown);
    const std::string save = Saves(std::string(kAnn) + ".save");
    EXPECT_TRUE(log.Contains(save + " is kept as " + save + ".corrupt")) << log.Text();
    // The copy's new name is that of the save with ".bp" behind it, so the two still go together
    // as a pair.
    EXPECT_TRUE(log.Contains(save + ".bp is kept as " + save + ".corrupt.bp")) << log.Text();
    kt::platform::ClearUnreadableForTests();
    std::set<std::string> contents;
    // Called for what it does on the way: it gives the owner read permission on every file,
    // without which the two reads below would fail on mode 000.
    Listing(contents);
    EXPECT_EQ(ReadDiskFile(save + ".corrupt"), m_Made[std::string(kAnn) + ".save"]);
    EXPECT_EQ(ReadDiskFile(save + ".corrupt.bp"), m_Made[std::string(kAnn) + ".save.bp"]);
}

// A folder where the save goes that cannot be moved aside: every save fails, and the
// player is told once how to get out.
TEST_F(PlayerFilesTest, ASaveThatCannotBeWrittenIsToldOnce)
{
    MakePlayers();
    const std::string save = Saves(std::string(kAnn) + ".save");
    CProfileManager::Destroy();
    CProfileManager::Create(Saves())->Load();
    WindowPtr window(new CGameWindow());
    ASSERT_EQ(window->ContinueGame(), CGameWindow::SaveLoaded);
    // Lets the save that follows a load go through while the path is still a file, so that the
    // failures below come from the explicit saves.
    RunUntilIdle(*window);
    fs::remove(save);
    // The folder is not empty, so it can be neither removed as an empty one nor replaced by a
    // file.
    fs::create_directories(save + "/inside");
    // Nothing can be set aside under the names a folder would take.
    fs::create_directories(save + ".corrupt/taken");
    // The numbered names are blocked as the plain one is, each by a folder with something in it,
    // so the folder in the way has nowhere to go.
    for (int n = 2; n <= 100; ++n)
        fs::create_directories(save + ".corrupt." + std::to_string(n) + "/taken");
    kt::platform::ClearUnreadableForTests();
    // Drops the boxes shown while the game was loaded; the count below is about the two saves.
    m_Boxes.clear();
    window->WriteSaveFile();
    // The second save fails for the same cause and must add no box.
    window->WriteSaveFile();
    // Ends the test when the count is wrong, because the next check reads the first box.
    ASSERT_EQ(m_Boxes.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // box begins with the text; what follows it is not checked.
    EXPECT_EQ(m_Boxes[0].rfind("Error: Your progress cannot be kept: cannot replace " + save + ": Is a directory. " +
                                   "The game saves again once that is mended: what is in the way moved out of \"" +
                                   Saves() + "\", or room made on the disk.",
                               0),
              0u)
        << m_Boxes[0];
}

// A saves folder the game cannot make was told at the start (the application's box):
// the saves that fail for that cause add no second box.
TEST_F(PlayerFilesTest, AFolderThatCannotBeWrittenIsToldOnce)
{
    WriteDiskFile(m_Folder / "afile", "a file, not a folder");
    // A folder cannot be made below a plain file, and this holds for root too, which a folder
    // without write permission would not ensure.
    const std::string folder = (m_Folder / "afile" / "saves").string();
    CProfileManager::Destroy();
    CProfileManager* profiles = CProfileManager::Create(folder);
    profiles->Load();
    // The rest of the test means something only if the manager knows that it cannot save.
    ASSERT_FALSE(profiles->CanSave());
    CProfile ann;
    ann.Name.Assign(u"Ann");
    profiles->SetCurrent(profiles->AddProfile(ann));
    kt::graphics::test::CLogCapture log;
    // The saves alone are to be judged, so what was shown up to here is dropped.
    m_Boxes.clear();
    WindowPtr window(new CGameWindow());
    ASSERT_TRUE(window->InitLevel("level_01", nullptr));
    RunUntilIdle(*window);
    window->WriteSaveFile();
    // Naming picks the boxes that mention this folder; boxes about other things do not count.
    EXPECT_EQ(m_Shown.Naming(folder), std::vector<std::string>());
    // The failure is not swallowed: without a box it still has to be in the log.
    EXPECT_TRUE(log.Contains("the game is not saved: ")) << log.Text();
}

// A new game never writes over a save: the save and its copy move aside as a pair, the
// player is told where, and the next pair takes the next names.
TEST_F(PlayerFilesTest, ANewGameKeepsTheSaveItWouldReplace)
{
    MakePlayers();
    const std::string save = Saves(std::string(kAnn) + ".save");
    CProfileManager::Destroy();
    CProfileManager::Create(Saves())->Load();
    std::vector<std::string> made;
    // Two rounds: the first moves the pair to ".old" and ".old.bp", the second finds those names
    // taken and uses ".old.2" and ".old.2.bp".
    for (const std::string& kept : {save + ".old", save + ".old.2"}) {
        SCOPED_TRACE(kept);
        // Read again in each round, because the second round sets aside the game that the first
        // one started.
        made = {ReadDiskFile(save), ReadDiskFile(save + ".bp")};
        m_Boxes.clear();
        WindowPtr window(new CGameWindow());
        window->StartGame(true);
        // The new game's first save is written here, under the name the old save has just left.
        RunUntilIdle(*window);
        // Without a second save there would be no copy, and the next round would have no pair to
        // move.
        window->WriteSaveFile(); // the new game's copy
        EXPECT_EQ(ReadDiskFile(kept), made[0]);
        EXPECT_EQ(ReadDiskFile(kept + ".bp"), made[1]);
        EXPECT_EQ(m_Shown.Naming(Saves()),
                  std::vector<std::string>{"Error: The saved game '" + save + "' is kept as '" + kept + "' and '" +
                                           kept + ".bp': a new game starts in its place."});
    }
    // The second round must leave the first pair alone: ".old" still holds the bytes MakePlayers
    // wrote.
    EXPECT_EQ(ReadDiskFile(save + ".old"), m_Made[std::string(kAnn) + ".save"]);
}

// A player whose save cannot be removed (a folder in its place) stays, with the profile
// that names it, and the player is told why; once the save can go, the player goes.
TEST_F(PlayerFilesTest, APlayerWhoseSaveCannotBeRemovedStays)
{
    MakePlayers();
    const std::string save = Saves(std::string(kAnn) + ".save");
    fs::remove(save);
    // A folder with something in it makes the removal fail with "Directory not empty", the cause
    // the box is expected to give.
    fs::create_directories(save + "/inside");
    CProfileManager::Destroy();
    CProfileManager* profiles = CProfileManager::Create(Saves());
    profiles->Load();
    m_Boxes.clear();
    profiles->RemoveProfile(Player(kAnn));
    // Saved and then loaded by a new manager, so that the check covers what the disk holds and not
    // just the list in memory.
    profiles->Save();
    EXPECT_EQ(m_Shown.Naming(Saves()),
              std::vector<std::string>{"Error: The player 'Ann' is not removed: its saved game '" + save +
                                       "' cannot be removed (Directory not empty)."});
    EXPECT_EQ(profiles->GetCount(), 2);
    CProfileManager::Destroy();
    profiles = CProfileManager::Create(Saves());
    profiles->Load();
    // Ends the test when Ann is gone, as the next line reads her name through the pointer.
    ASSERT_NE(Player(kAnn), nullptr);
    EXPECT_EQ(std::u16string(Player(kAnn)->Name.GetText()), u"Ann");
    // Takes away what stood in the way; the same call must now succeed and show no box.
    fs::remove_all(save);
    m_Boxes.clear();
    profiles->RemoveProfile(Player(kAnn));
    EXPECT_EQ(profiles->GetCount(), 1);
    EXPECT_TRUE(m_Boxes.empty());
    // The status of the name itself is asked for, so a link left behind would count as a file that
    // is still there, even one that leads nowhere.
    for (const char* suffix : {".prf", ".save", ".save.bp"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(Saves(std::string(kAnn) + suffix)))) << suffix;
}

// The end of the game removes the copy before the save: a kill between the two leaves
// the last save, never the one before it.
TEST_F(PlayerFilesTest, TheEndOfTheGameRemovesTheCopyFirst)
{
    MakePlayers();
    const std::string save = Saves(std::string(kAnn) + ".save");
    // Each round kills FinishGame one operation later than the last, until it runs to its end; the
    // checks hold for every point where it was stopped.
    for (int operation = 1;; ++operation) {
        // The round before may have removed one file or both, so the pair is written back before
        // the manager loads.
        WriteDiskFile(save, m_Made[std::string(kAnn) + ".save"]);
        WriteDiskFile(save + ".bp", m_Made[std::string(kAnn) + ".save.bp"]);
        CProfileManager::Destroy();
        CProfileManager::Create(Saves())->Load();
        WindowPtr window(new CGameWindow());
        // No frames run after the load, so no save is written and the bytes on disk are still
        // those put there above.
        ASSERT_EQ(window->ContinueGame(), CGameWindow::SaveLoaded);
        const bool killed = kt::test::KilledAt(operation, [&window] { window->FinishGame(); });
        // The save stays while its copy does: what Continue finds is the last save or nothing.
        if (fs::exists(save + ".bp")) {
            // A copy without its save is the state to rule out: Continue would then take up the
            // older progress.
            EXPECT_TRUE(fs::exists(save)) << "killed at operation " << operation;
        }
        if (fs::exists(save)) {
            // If the save is there, it must be the last one, untouched by the kill.
            EXPECT_EQ(ReadDiskFile(save), m_Made[std::string(kAnn) + ".save"]);
        }
        if (!killed) {
            EXPECT_FALSE(fs::exists(save));
            EXPECT_FALSE(fs::exists(save + ".bp"));
            // Two files are removed, so at least two rounds must have been killed before the one
            // that finishes; a smaller number would mean that the kills missed the removals.
            EXPECT_GE(operation, 3);
            break;
        }
    }
}

} // namespace
} // namespace game
