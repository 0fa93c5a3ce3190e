// The players' list, the name editor and the removal question on a real profile
// manager over the test's saves folder.
#include "core/text/Utf.h"
#include "game/frontend/CorruptProfileDlg.h"
#include "game/frontend/EditProfileWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/frontend/ProfilesWindow.h"
#include "game/frontend/RemoveProfileWindow.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/EditWidget.h"
#include "gui/input/KeyMap.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/ListWidget.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/game/frontend/FrontendTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace kt;
namespace fs = std::filesystem;

// The windows stand on each other: Root at the bottom, the list as its modal window, and the name
// editor or the delete question as the list's. The tests drive them through clicks and keys, then
// compare the manager, the list's lines and the files on the disk. An answered dialog is expected
// to be gone after the next Step, so tests call Step before they check that the modal window is
// empty.
class ProfileDialogsTest : public testing::FrontendTest {
protected:
    void SetUp() override
    {
        testing::FrontendTest::SetUp();
        Root = new testing::CListeningWindow();
        SetRoot(Root);
    }
    // The list, shown over the root, with a font for its lines.
    boost::intrusive_ptr<CProfilesWindow> OpenList()
    {
        // The event is sent by hand, after the font is set and before the list is shown. From then
        // on the tests count on one line for each player and on the current player's line being
        // selected.
        const auto list = CProfilesWindow::Create();
        list->GetList()->SetFont(&ListFont());
        list->OnEvent("profiles_modified", nullptr);
        Root->ShowModal(list);
        return list;
    }
    bool IsDisabled(gui::CBaseWidget& window, const char* id)
    {
        // The cast is to a reference, so an id that names something other than a button throws and
        // fails the test instead of reading through a null pointer.
        return dynamic_cast<gui::CButtonWidget&>(Widget(window, id)).GetState() == gui::CButtonWidget::StateDisabled;
    }
    void Type(const std::u16string& text)
    {
        // Characters go in through the desktop, as from a keyboard, and so pass the field's own
        // filter, which drops spaces. SetText on the field goes round that filter, which is why
        // some tests use it to put a "$" there.
        for (const char16_t c : text)
            App->GetDesktop().OnChar(c, 0, 0);
    }
    std::vector<std::string> Names()
    {
        // Read from the manager, while Lines reads what the list shows. Comparing both tells
        // whether the list has followed a change.
        std::vector<std::string> names;
        for (int i = 0; i < Profiles().GetCount(); ++i)
            names.push_back(core::WideToUtf8(Profiles().GetProfile(i)->Name.GetText()));
        return names;
    }
    std::vector<std::string> Lines(CProfilesWindow& list)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < list.GetList()->GetCount(); ++i)
            lines.push_back(core::WideToUtf8(list.GetList()->GetString(i)));
        return lines;
    }
    std::string FileOf(const CProfile* profile, const char* extension)
    {
        // Files are named by the player's uid and not by the name, so the path stays the same
        // through a rename. The extension comes with its leading dot, as in ".save.bp".
        return SavesFolder() + "/" + profile->Uid + extension;
    }

    // Keeps the events that dialogs send to the window below them in Heard. SetUp makes a new one
    // for each test, so a test can compare the whole list of events.
    boost::intrusive_ptr<testing::CListeningWindow> Root;
};

TEST_F(ProfileDialogsTest, ButtonsFollowTheCountAndTheSelection)
{
    // New goes off at ten players and Delete at one, while Rename needs a selected line. Losing
    // the selection does not touch Delete, as the row with three players shows.
    struct Case {
        int Players;
        bool Deselect;
        bool NewOff;
        bool RenameOff;
        bool DeleteOff;
    };
    const Case cases[] = {
        {1, false, false, false, true},
        {2, false, false, false, false},
        {10, false, true, false, false},
        {3, true, false, true, false},
    };
    for (const Case& c : cases) {
        // Removes whoever is first until nobody is left. The loop ends because each removal lowers
        // the count, so a removal that was refused would keep it running.
        while (Profiles().GetCount() > 0)
            Profiles().RemoveProfile(Profiles().GetProfile(0));
        // Gives the names Pa, Pb and so on, up to Pj for ten players, so that no two are alike.
        for (int i = 0; i < c.Players; ++i)
            AddPlayer((u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str());
        const auto list = OpenList();
        EXPECT_EQ(list->GetList()->GetCount(), c.Players);
        EXPECT_EQ(list->GetList()->GetSelected(), 0) << "the current player's line";
        // Line -1 means that no line is selected.
        if (c.Deselect)
            list->GetList()->SetSelected(-1, true);
        EXPECT_EQ(IsDisabled(*list, "new"), c.NewOff) << c.Players;
        EXPECT_EQ(IsDisabled(*list, "rename"), c.RenameOff) << c.Players;
        EXPECT_EQ(IsDisabled(*list, "delete"), c.DeleteOff) << c.Players;
        // The next round shows its own list over the same root, so this one has to go first.
        Root->CloseModal();
    }
}

TEST_F(ProfileDialogsTest, ANewPlayerTypedWithADollarIsSavedWithAnS)
{
    AddPlayer(u"Ann");
    const auto list = OpenList();
    Click(Widget(*list, "new"));
    auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(editor, nullptr);
    // The new player is made when the editor opens, not when it is answered. Leaving without OK
    // therefore has to remove a player who already exists.
    EXPECT_EQ(Profiles().GetCount(), 2);
    auto& edit = dynamic_cast<gui::CEditWidget&>(Widget(*editor, "edit"));
    EXPECT_EQ(core::WideToUtf8(edit.GetText()), "Player");
    // The default name is selected: typing replaces it; spaces never arrive.
    Type(u"A B");
    EXPECT_EQ(core::WideToUtf8(edit.GetText()), "AB");
    // The field takes no "$" from the keyboard; text it is given may hold one.
    edit.SetText(u"A$B");
    Click(Widget(*editor, "ok"));
    Step();
    EXPECT_FALSE(list->GetModalWindow());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "ASB"}));
    EXPECT_EQ(core::WideToUtf8(Profiles().GetCurrent()->Name.GetText()), "ASB");
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{"Ann", "ASB"}));
    EXPECT_EQ(list->GetList()->GetSelected(), 1);
    // The new player is on the disk from the editor's OK: a game killed before the list
    // closes still has its player.
    EXPECT_NE(test::ReadDiskFile(FileOf(Profiles().GetCurrent(), ".prf")).find("name=\"ASB\""), std::string::npos);
    // OK in the list is what tells the window below and records the current player's uid in
    // settings.xml. The comparison with the whole of Heard also shows that the editor's OK sent
    // nothing down there.
    Click(Widget(*list, "ok"));
    EXPECT_EQ(Root->Heard, std::vector<std::string>{"current_profile_changed"});
    const std::string file = test::ReadDiskFile(FileOf(Profiles().GetCurrent(), ".prf"));
    EXPECT_NE(file.find("name=\"ASB\""), std::string::npos) << file;
    EXPECT_NE(test::ReadDiskFile(SavesFolder() + "/settings.xml")
                  .find(std::string("current_profile_uid=\"") + Profiles().GetCurrent()->Uid + "\""),
              std::string::npos);
}

TEST_F(ProfileDialogsTest, ATakenNameIsRefused)
{
    AddPlayer(u"ASB");
    AddPlayer(u"Player");
    const auto list = OpenList();
    Click(Widget(*list, "new"));
    auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(editor, nullptr);
    // The default name is another player's: said as it is offered, before any OK, which
    // is greyed and takes no click.
    EXPECT_TRUE(IsDisabled(*editor, "ok"));
    EXPECT_EQ(core::WideToUtf8(dynamic_cast<gui::CLabelWidget&>(Widget(*editor, "reason")).GetText()),
              "That name is taken");
    Click(Widget(*editor, "ok"));
    Step();
    EXPECT_EQ(list->GetModalWindow().get(), editor);
    // No message box has opened over the editor either: the click on the greyed button had no
    // effect at all.
    EXPECT_FALSE(editor->GetModalWindow());
    // "A$B" is stored as "ASB", which is taken: OK is off.
    dynamic_cast<gui::CEditWidget&>(Widget(*editor, "edit")).SetText(u"A$B");
    EXPECT_TRUE(IsDisabled(*editor, "ok"));
    dynamic_cast<gui::CEditWidget&>(Widget(*editor, "edit")).SetText(u"");
    EXPECT_TRUE(IsDisabled(*editor, "ok"));
    // This would be stored as "ASC", which nobody has, so OK comes back on. The check is on the
    // name as it will be stored, not as it is typed.
    dynamic_cast<gui::CEditWidget&>(Widget(*editor, "edit")).SetText(u"A$C");
    EXPECT_FALSE(IsDisabled(*editor, "ok"));
}

// A greyed OK says why under the field; Enter is OK, and with a taken name the message.
TEST_F(ProfileDialogsTest, TheEditorSaysWhyAndTakesEnter)
{
    AddPlayer(u"Ann");
    const auto list = OpenList();
    Click(Widget(*list, "new"));
    auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(editor, nullptr);
    // Looks the label up at each call, through the editor's pointer. It must not be called once
    // the editor has closed.
    const auto reason = [&] {
        return core::WideToUtf8(dynamic_cast<gui::CLabelWidget&>(Widget(*editor, "reason")).GetText());
    };
    Type(u"Ann");
    EXPECT_TRUE(IsDisabled(*editor, "ok"));
    EXPECT_EQ(reason(), "That name is taken");
    // Enter on a taken name keeps the editor and its player.
    App->GetDesktop().OnKeyDown(gui::KeyEnter, 0, 0);
    EXPECT_EQ(list->GetModalWindow().get(), editor);
    // The refused Enter left the text in the field as it was, so one more letter makes "Anne", a
    // free name, and the reason disappears at once.
    Type(u"e");
    EXPECT_EQ(reason(), "");
    App->GetDesktop().OnKeyDown(gui::KeyEnter, 0, 0);
    Step();
    EXPECT_FALSE(list->GetModalWindow());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Anne"}));
}

// Escape is the editor's Cancel: a new player is not kept, a renamed one keeps its name.
TEST_F(ProfileDialogsTest, EscapeCancelsTheNameEditor)
{
    // The two rounds undo different things: after "new" the player made for the editor has to go,
    // after "rename" Ann has to keep her name. Both must end with Ann alone, in the manager and in
    // the list.
    for (const bool renaming : {false, true}) {
        SCOPED_TRACE(renaming ? "rename" : "new");
        while (Profiles().GetCount() > 0)
            Profiles().RemoveProfile(Profiles().GetProfile(0));
        AddPlayer(u"Ann");
        const auto list = OpenList();
        Click(Widget(*list, renaming ? "rename" : "new"));
        auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
        ASSERT_NE(editor, nullptr);
        Type(u"Cy");
        App->GetDesktop().OnKeyDown(gui::KeyEscape, 0, 0);
        Step();
        EXPECT_FALSE(list->GetModalWindow());
        EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
        EXPECT_EQ(Lines(*list), std::vector<std::string>{"Ann"});
        Root->CloseModal();
        Step();
    }
}

// A new player whose file cannot be written learns it from the editor's OK, not at the
// first Play: a saves folder that never could be written, and one gone since the start.
TEST_F(ProfileDialogsTest, ANewPlayerThatCannotBeKeptIsToldAtOnce)
{
    enum class Saves { Writable, NeverWritable, GoneSinceTheStart };
    for (const Saves folder : {Saves::Writable, Saves::NeverWritable, Saves::GoneSinceTheStart}) {
        SCOPED_TRACE(static_cast<int>(folder));
        // The manager goes before the folder does, since each round starts it again over a folder
        // of its own kind.
        CProfileManager::Destroy();
        std::error_code ignored;
        fs::remove_all(SavesFolder(), ignored);
        fs::remove_all(Folder->Path() + "/afile", ignored);
        // A plain file cannot hold a folder, so a saves path beneath it cannot be created, even by
        // root. File permissions would not stop root.
        test::WriteDiskFile(Folder->Path() + "/afile", "a file, not a folder");
        const std::string saves =
            folder == Saves::NeverWritable ? Folder->Path() + "/afile/saves" : SavesFolder();
        CProfileManager::Create(saves)->Load();
        AddPlayer(u"Ann");
        Profiles().Save();
        if (folder == Saves::GoneSinceTheStart) {
            // A plain file takes the folder's place under the same name, so writing fails and the
            // folder cannot simply be made again.
            fs::remove_all(saves);
            test::WriteDiskFile(saves, "a file, not a folder");
        }
        const auto list = OpenList();
        Click(Widget(*list, "new"));
        auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
        ASSERT_NE(editor, nullptr);
        Type(u"Cy");
        // Capturing starts after the first Save, which has already met the bad folder in one of
        // the rounds. What is counted comes from the editor's OK or later.
        core::testing::CLogCapture log;
        Click(Widget(*editor, "ok"));
        Step();
        EXPECT_FALSE(list->GetModalWindow());
        // The new player is kept in the game in all three rounds. A folder that cannot be written
        // gives a message and does not undo the creation.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Cy"}));
        EXPECT_EQ(log.Count("message: The player 'Cy' is made, but nothing of theirs will be kept: the game cannot "
                            "write into the folder \"" + saves + "\"."),
                  folder == Saves::Writable ? 0u : 1u)
            << log.Contents();
        Root->CloseModal();
        Step();
        // Clears away what the round left at that path, be it a folder or the plain file. Errors
        // are ignored because in one round nothing could ever be made there.
        fs::remove_all(saves, ignored);
    }
}

// A player whose save or profile cannot be deleted stays whole, with the save, and stays
// chosen in the list (the box says why).
TEST_F(ProfileDialogsTest, ARefusedDeleteKeepsThePlayerChosen)
{
    // The two rounds block the removal at different files. Whichever one cannot be deleted, the
    // others must still be there afterwards.
    for (const char* stuck : {".save", ".prf"}) {
        SCOPED_TRACE(stuck);
        while (Profiles().GetCount() > 0)
            Profiles().RemoveProfile(Profiles().GetProfile(0));
        AddPlayer(u"Ann");
        CProfile* bob = AddPlayer(u"Bob");
        Profiles().Save();
        test::WriteDiskFile(FileOf(bob, ".save"), "progress");
        test::WriteDiskFile(FileOf(bob, ".save.bp"), "copy");
        // The file is replaced by a folder with something in it, which an ordinary file removal
        // cannot delete, whoever runs the test.
        fs::remove(FileOf(bob, stuck));
        test::WriteDiskFile(FileOf(bob, stuck) + "/inside", "x");
        const auto list = OpenList();
        list->GetList()->SetSelected(1, true);
        Click(Widget(*list, "delete"));
        auto* question = dynamic_cast<CRemoveProfileWindow*>(list->GetModalWindow().get());
        ASSERT_NE(question, nullptr);
        core::testing::CLogCapture log;
        Click(Widget(*question, "yes"));
        Step();
        EXPECT_EQ(log.Count("message: The player 'Bob' is not removed"), 1u) << log.Contents();
        EXPECT_FALSE(list->GetModalWindow());
        EXPECT_EQ(Lines(*list), (std::vector<std::string>{"Ann", "Bob"}));
        EXPECT_EQ(list->GetList()->GetSelected(), 1);
        EXPECT_FALSE(IsDisabled(*list, "delete"));
        // The blocked path is now a folder and has no text to compare, so each round checks the
        // files it did not replace.
        if (std::string(stuck) != ".save") {
            EXPECT_EQ(test::ReadDiskFile(FileOf(bob, ".save")), "progress");
        }
        EXPECT_EQ(test::ReadDiskFile(FileOf(bob, ".save.bp")), "copy");
        if (std::string(stuck) != ".prf") {
            EXPECT_TRUE(fs::is_regular_file(FileOf(bob, ".prf")));
        }
        Root->CloseModal();
        Step();
        // The folder must be gone before the next round, whose opening loop removes players until
        // none is left and might be refused Bob again. The pointer to Bob may still be used here
        // because he was not removed.
        fs::remove_all(FileOf(bob, stuck));
    }
}

// The delete question takes the keys of the platform's boxes: Escape keeps the player,
// Return deletes them with their files.
TEST_F(ProfileDialogsTest, TheDeleteQuestionTakesEscapeAndReturn)
{
    AddPlayer(u"Ann");
    CProfile* bob = AddPlayer(u"Bob");
    Profiles().Save();
    // The path is taken while Bob exists. The second round deletes him, and the pointer must not
    // be used after that.
    const std::string save = FileOf(bob, ".save");
    test::WriteDiskFile(save, "progress");
    // The order matters: Escape leaves Bob and his save in place for the second round, whereas
    // Enter removes both.
    for (const int key : {gui::KeyEscape, gui::KeyEnter}) {
        SCOPED_TRACE(key);
        const auto list = OpenList();
        list->GetList()->SetSelected(1, true);
        Click(Widget(*list, "delete"));
        ASSERT_NE(dynamic_cast<CRemoveProfileWindow*>(list->GetModalWindow().get()), nullptr);
        App->GetDesktop().OnKeyDown(key, 0, 0);
        Step();
        EXPECT_FALSE(list->GetModalWindow());
        const bool deleted = key == gui::KeyEnter;
        const std::vector<std::string> left =
            deleted ? std::vector<std::string>{"Ann"} : std::vector<std::string>{"Ann", "Bob"};
        EXPECT_EQ(Lines(*list), left);
        EXPECT_EQ(fs::exists(save), !deleted);
        Root->CloseModal();
        Step();
    }
}

// A player renamed in the list stays chosen there, and OK makes them current.
TEST_F(ProfileDialogsTest, ARenamedPlayerStaysChosenAndOkMakesThemCurrent)
{
    AddPlayer(u"Ann");
    CProfile* ben = AddPlayer(u"Ben");
    CProfile* player = AddPlayer(u"Player");
    // Makes the current player someone other than the one to be renamed, so that the line chosen
    // and the current player can be told apart.
    Profiles().SetCurrent(ben);
    const auto list = OpenList();
    EXPECT_EQ(list->GetList()->GetSelected(), 1);
    list->GetList()->SetSelected(2, true);
    Click(Widget(*list, "rename"));
    auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(editor, nullptr);
    // The editor works on the selected line's player and not on the current one, who is Ben.
    EXPECT_EQ(editor->GetProfile(), player);
    Type(u"Mum");
    Click(Widget(*editor, "ok"));
    Step();
    EXPECT_FALSE(list->GetModalWindow());
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{"Ann", "Ben", "Mum"}));
    EXPECT_EQ(list->GetList()->GetSelected(), 2);
    // Neither selecting a line nor renaming changes the current player. That happens at the list's
    // OK, just below.
    EXPECT_EQ(Profiles().GetCurrent(), ben);
    Click(Widget(*list, "ok"));
    EXPECT_EQ(Profiles().GetCurrent(), player);
    EXPECT_NE(test::ReadDiskFile(SavesFolder() + "/settings.xml")
                  .find(std::string("current_profile_uid=\"") + player->Uid + "\""),
              std::string::npos);
}

TEST_F(ProfileDialogsTest, TheDeleteQuestionNamesThePlayer)
{
    AddPlayer(u"Ann");
    AddPlayer(u"Bob");
    const auto list = OpenList();
    // Ann is the current player, so the name in the question has to come from the selected line.
    list->GetList()->SetSelected(1, true);
    Click(Widget(*list, "delete"));
    auto* question = dynamic_cast<CRemoveProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(core::WideToUtf8(dynamic_cast<gui::CLabelWidget&>(Widget(*question, "question")).GetText()),
              "Delete Bob?");
}

TEST_F(ProfileDialogsTest, RenamingToTheSameNameIsAllowed)
{
    CProfile* ann = AddPlayer(u"Ann");
    AddPlayer(u"Bob");
    const auto list = OpenList();
    Click(Widget(*list, "rename"));
    auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetProfile(), ann);
    // A player's own name does not count as taken. If the check did not leave out the player being
    // renamed, OK would be greyed here and the editor would stay open.
    Click(Widget(*editor, "ok"));
    Step();
    EXPECT_FALSE(list->GetModalWindow());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_NE(test::ReadDiskFile(FileOf(ann, ".prf")).find("name=\"Ann\""), std::string::npos);
}

TEST_F(ProfileDialogsTest, ANewPlayerLeftWithoutOkDoesNotStay)
{
    AddPlayer(u"Ann");
    const auto list = OpenList();
    Click(Widget(*list, "new"));
    auto* editor = dynamic_cast<CEditProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(editor, nullptr);
    Click(Widget(*editor, "cancel"));
    Step();
    EXPECT_EQ(Profiles().GetCount(), 1);
    // Closed some other way, the editor takes its player with it.
    Click(Widget(*list, "new"));
    EXPECT_EQ(Profiles().GetCount(), 2);
    // Closes the editor from the list's side, with neither OK nor Cancel pressed. The half-made
    // player must go this way as well.
    list->CloseModal();
    Step();
    EXPECT_EQ(Profiles().GetCount(), 1);
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    // Giving up on a new player writes no settings: the list's own OK was not pressed in this
    // test.
    EXPECT_FALSE(fs::exists(SavesFolder() + "/settings.xml"));
}

TEST_F(ProfileDialogsTest, RemovalDeletesThePlayersThreeFiles)
{
    AddPlayer(u"Ann");
    CProfile* bob = AddPlayer(u"Bob");
    // Puts Bob's profile file on the disk. The save and its copy are written by hand below, as no
    // game is played here.
    Profiles().Save();
    // The paths are worked out before the removal, because the pointer to Bob is of no use once he
    // is gone.
    const std::string files[] = {FileOf(bob, ".prf"), FileOf(bob, ".save"), FileOf(bob, ".save.bp")};
    test::WriteDiskFile(files[1], "save");
    test::WriteDiskFile(files[2], "backup");
    for (const std::string& file : files)
        ASSERT_TRUE(fs::exists(file)) << file;
    const auto list = OpenList();
    list->GetList()->SetSelected(1, true);
    Click(Widget(*list, "delete"));
    auto* question = dynamic_cast<CRemoveProfileWindow*>(list->GetModalWindow().get());
    ASSERT_NE(question, nullptr);
    // A space does not answer.
    App->GetDesktop().OnChar(u' ', 0, 0);
    Click(Widget(*question, "yes"));
    // Checked before any Step: the files are deleted and the list is refilled within the click
    // itself, and just the closing of the question waits.
    for (const std::string& file : files)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_EQ(Lines(*list), std::vector<std::string>{"Ann"});
    // One player is left, so Delete goes off, as the count demands.
    EXPECT_TRUE(IsDisabled(*list, "delete"));
    Step();
    EXPECT_FALSE(list->GetModalWindow());
}

TEST_F(ProfileDialogsTest, OkWithoutALineKeepsTheCurrentPlayer)
{
    AddPlayer(u"Ann");
    CProfile* bob = AddPlayer(u"Bob");
    Profiles().SetCurrent(bob);
    const auto list = OpenList();
    EXPECT_EQ(list->GetList()->GetSelected(), 1);
    list->GetList()->SetSelected(-1, true);
    Click(Widget(*list, "ok"));
    // A game without a current player would never be saved.
    EXPECT_EQ(Profiles().GetCurrent(), bob);
    EXPECT_NE(test::ReadDiskFile(SavesFolder() + "/settings.xml").find(std::string("current_profile_uid=\"") + bob->Uid),
              std::string::npos);
    // The window below is told of OK even though the current player is the same as before.
    EXPECT_EQ(Root->Heard, std::vector<std::string>{"current_profile_changed"});
}

TEST_F(ProfileDialogsTest, TheCorruptSaveNoticeTellsTheWindowBelow)
{
    const auto notice = CCCorruptProfileDlg::Create();
    core::testing::CLogCapture log;
    // The capture has to exist before this call, as the text is logged when the notice is shown
    // and not when it is answered.
    Root->ShowModal(notice);
    // Logged as every other box is.
    EXPECT_EQ(log.Count("message: The saved game cannot be read."), 1u) << log.Contents();
    Click(Widget(*notice, "ok_button"));
    // The event arrives with the click. The notice itself is checked to be gone after the Step
    // that follows.
    EXPECT_EQ(Root->Heard, std::vector<std::string>{"corrupt_dlg_ok"});
    Step();
    EXPECT_FALSE(Root->GetModalWindow());
}

} // namespace
} // namespace game
