#pragma once
// The front end on an application without a window: a fresh folder holding "game.xml",
// a string table and a small GUI description of every front-end window, a profile
// manager on the folder's saves, a game clock the test moves, and clicks sent through
// the desktop as a player's would be.
#include "core/time/TimeSystem.h"
#include "game/profiles/ProfileManager.h"
#include "gui/desktop/BaseWindow.h"
#include "gui/desktop/Desktop.h"
#include "gui/desktop/DesktopShell.h"
#include "gui/tree/Widget.h"
#include "tests/app/AppTestSupport.h"
#include "tests/graphics/text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game::testing {

// Buttons 100 x 30, boxes 20 x 20; every window 400 x 300 at 0,0 until it centres itself.
constexpr const char* kFrontendGui = R"(<?xml version="1.0" encoding="UTF-8"?>
<GUI>
  <window id="main_menu_window" width="1024" height="768">
    <label_widget id="welcome_label" x="10" y="10" width="300" height="30" abs_pos="true"/>
    <button_widget id="change_player_button" x="10" y="50" width="100" height="30" abs_pos="true"/>
    <image_widget id="logo_image" x="400" y="10" width="200" height="100" abs_pos="true"/>
    <button_widget id="play_button" x="10" y="100" width="100" height="30" abs_pos="true"/>
    <button_widget id="options_button" x="10" y="150" width="100" height="30" abs_pos="true"/>
    <button_widget id="more_games_button" x="10" y="200" width="100" height="30" abs_pos="true"/>
    <button_widget id="quit_button" x="10" y="250" width="100" height="30" abs_pos="true"/>
  </window>
  <window id="options_window" width="400" height="300">
    <slider_widget id="music_volume_slider" x="10" y="10" width="200" abs_pos="true"/>
    <slider_widget id="sound_volume_slider" x="10" y="40" width="200" abs_pos="true"/>
    <checkbox_widget id="full_screen_checkbox" x="10" y="70" width="20" height="20" abs_pos="true"/>
    <checkbox_widget id="custom_cursor_checkbox" x="10" y="100" width="20" height="20" abs_pos="true"/>
    <checkbox_widget id="preserve_aspect_ratio_checkbox" x="10" y="130" width="20" height="20" abs_pos="true"/>
    <button_widget id="ok_button" x="10" y="250" width="100" height="30" abs_pos="true"/>
    <button_widget id="cancel_button" x="150" y="250" width="100" height="30" abs_pos="true"/>
    <button_widget id="show_credits_button" x="290" y="250" width="100" height="30" abs_pos="true"/>
  </window>
  <window id="user_profiles" width="400" height="300">
    <list_widget id="profiles_list" list_height="10" x="10" y="10" width="200" abs_pos="true"/>
    <button_widget id="new" x="250" y="10" width="100" height="30" abs_pos="true"/>
    <button_widget id="rename" x="250" y="50" width="100" height="30" abs_pos="true"/>
    <button_widget id="delete" x="250" y="90" width="100" height="30" abs_pos="true"/>
    <button_widget id="ok" x="250" y="250" width="100" height="30" abs_pos="true"/>
  </window>
  <window id="edit_profile" width="400" height="300">
    <edit_widget id="edit" x="10" y="10" width="200" height="30" abs_pos="true"/>
    <label_widget id="reason" x="10" y="50" width="300" height="30" abs_pos="true"/>
    <button_widget id="ok" x="10" y="250" width="100" height="30" abs_pos="true"/>
    <button_widget id="cancel" x="150" y="250" width="100" height="30" abs_pos="true"/>
  </window>
  <window id="remove_profile" width="400" height="300">
    <label_widget id="question" text="$260" x="10" y="10" width="300" height="30" abs_pos="true"/>
    <button_widget id="yes" x="10" y="250" width="100" height="30" abs_pos="true"/>
    <button_widget id="no" x="150" y="250" width="100" height="30" abs_pos="true"/>
  </window>
  <window id="corrupt_dlg" width="400" height="300">
    <label_widget text="$263" x="10" y="10" width="380" height="100" abs_pos="true"/>
    <button_widget id="ok_button" x="10" y="250" width="100" height="30" abs_pos="true"/>
  </window>
  <window id="generic_dialog_without_title" width="400" height="300">
    <label_widget id="message_label" x="10" y="10" width="380" height="100" abs_pos="true"/>
    <button_widget id="ok_button" x="10" y="200" width="80" height="30" abs_pos="true"/>
    <button_widget id="cancel_button" x="300" y="200" width="80" height="30" abs_pos="true"/>
    <button_widget id="yes_button" x="100" y="240" width="80" height="30" abs_pos="true"/>
    <button_widget id="no_button" x="260" y="240" width="80" height="30" abs_pos="true"/>
  </window>
  <window id="generic_dialog_with_title" width="400" height="300">
    <label_widget id="title_label" x="10" y="10" width="380" height="30" abs_pos="true"/>
    <label_widget id="message_label" x="10" y="50" width="380" height="100" abs_pos="true"/>
    <button_widget id="ok_button" x="10" y="200" width="80" height="30" abs_pos="true"/>
    <button_widget id="yes_button" x="100" y="240" width="80" height="30" abs_pos="true"/>
  </window>
  <window id="choose_difficulty" width="400" height="300">
    <checkbox_widget id="normal" x="10" y="10" width="20" height="20" abs_pos="true"/>
    <checkbox_widget id="hard" x="10" y="40" width="20" height="20" abs_pos="true"/>
    <label_widget id="save_goes_on" x="10" y="70" width="380" height="60" abs_pos="true"/>
    <button_widget id="ok" x="10" y="250" width="100" height="30" abs_pos="true"/>
    <button_widget id="cancel" x="150" y="250" width="100" height="30" abs_pos="true"/>
  </window>
  <window id="more_games_dialog" moveable="false" width="640" height="480">
    <button_widget id="button_close" x="600" y="0" width="40" height="40" abs_pos="true"/>
  </window>
  <window id="credits_window" width="400" height="300">
    <button_widget id="ok" x="150" y="250" width="100" height="30" abs_pos="true"/>
  </window>
</GUI>
)";

constexpr const char* kFrontendStrings = R"(<?xml version="1.0" encoding="UTF-8"?>
<strings>
  <t id="11">Player</t>
  <t id="15">That name is taken</t>
  <t id="19">Quit the game?</t>
  <t id="260">Delete %s?</t>
  <t id="263">The saved game cannot be read.</t>
  <t id="289">Your saved game goes on.</t>
</strings>
)";

// The platform's desktop shell, with the modifiers the test holds.
class CHeldModifiersShell : public kt::gui::IDesktopShell {
public:
    bool IsFullscreen() override { return Platform().IsFullscreen(); }
    void SetCapture() override { Platform().SetCapture(); }
    void ReleaseCapture() override { Platform().ReleaseCapture(); }
    void SetCursorPos(const kt::core::CPoint& clientPoint) override { Platform().SetCursorPos(clientPoint); }
    void ScreenToClient(kt::core::CPoint& point) override { Platform().ScreenToClient(point); }
    bool IsKeyHeld(uint16_t virtualKey) override { return Held.count(virtualKey) != 0; }
    uint32_t GetMessageTime() override { return Platform().GetMessageTime(); }

    std::set<uint16_t> Held;

private:
    static kt::gui::IDesktopShell& Platform() { return kt::gui::GetPlatformDesktopShell(); }
};

// A root window that keeps the events the dialogs raise on it.
class CListeningWindow : public kt::gui::CBaseWindow {
public:
    void OnEvent(const char* name, kt::gui::CWidget* sender) override { Heard.push_back(name); }
    std::vector<std::string> Heard;
};

// Fresh for each test: the splash belongs to the first menu only when the test says so.
class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game clock moves on by ms; the desktop then runs one frame.
    void Step(int ms = 16);
    // A press and release at a point of the root window.
    void ClickAt(const kt::core::CPoint& point);
    // In the middle of the widget's top-left corner area, wherever its windows stand.
    void Click(const kt::gui::CBaseWidget& widget);
    // The root window, switched in.
    void SetRoot(const kt::gui::CBaseWindowPtr& window);
    kt::gui::CBaseWindowPtr Top() const;
    // A player made and saved, as the profile dialogs would.
    CProfile* AddPlayer(const char16_t* name);
    CProfileManager& Profiles() { return *CProfileManager::Instance(); }
    std::string SavesFolder() const;
    // A direct child of the window, which the test knows is there.
    kt::gui::CWidget& Widget(kt::gui::CBaseWidget& window, const char* id) { return *window.FindChild(id, false); }
    // The list font the test GUI's lists lack.
    const kt::graphics::CFont& ListFont() { return m_Font.Font; }

    std::unique_ptr<kt::core::test::CAppFolder> Folder;
    std::unique_ptr<kt::core::test::CTestApplication> App;
    kt::core::test::CFakeShell* Shell = nullptr;
    double Now = 0.0;

private:
    kt::graphics::test::STestFont m_Font{kt::graphics::test::LayoutFontXml(), 256, 256};
};

} // namespace game::testing
