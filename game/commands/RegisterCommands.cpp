/*
 * Ties the command names used in scripts to the classes that carry them out. Each entry gives the
 * engine's factory a name and a small creating function; when the factory calls that function, it
 * builds the command from its record, the scene and the owner context. Many of these commands do
 * their work in the constructor, so creating one already runs it.
 */
#include "game/commands/RegisterCommands.h"

#include "game/commands/ClipCommands.h"
#include "game/commands/DialogueCommands.h"
#include "game/commands/HudCommands.h"
#include "game/commands/ItemCommands.h"
#include "game/commands/SceneFlowCommands.h"
#include "game/commands/SoundCommands.h"
#include "game/commands/TutorialCommands.h"

namespace game {

namespace {

// One creating function is made per command class. The class is a template argument and not a
// captured value, so the lambda captures nothing; a class used here must derive from CCommandBase
// and have the three-parameter constructor.
template <class Command>
void Add(const char* name)
{
    qe::scripts::CCommandFactory::Instance().Register(
        name, [](const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext) {
            // The cast gives each lambda the same return type, a pointer to the base class. The
            // object comes from new, so whoever receives the pointer has to see to its deletion.
            return static_cast<qe::scripts::CCommandBase*>(new Command(record, scene, ownerContext));
        });
}

} // namespace

// A new command needs a line here to be known by name. The strings are what scripts must match, so
// changing one breaks the scripts that use it, while a class can be renamed freely.
void RegisterCommands()
{
    Add<CTakeCommand>("take");
    Add<CSayBubbleCommand>("say_bubble");
    Add<CSayCommand>("say");
    Add<CAddNoteCommand>("add_note");
    Add<CHogToggleCommand>("hog_toggle");
    Add<CCutSceneCommand>("cut_scene");
    Add<CRemoveCommand>("remove");
    Add<COpenSceneCommand>("open_scene");
    Add<CCloseMinisceneCommand>("close_miniscene");
    Add<CCompleteLevelCommand>("complete_level");
    Add<CTakeToCursorCommand>("take_to_cursor");
    Add<CShowUIObject>("show_ui_object");
    Add<CPlayMusicCommand>("play_music");
    Add<CStopMusicCommand>("stop_music");
    Add<CShowTextCommand>("show_text");
    Add<CShowTutorialCommand>("show_tutorial");
    Add<CHideTutorialCommand>("hide_tutorial");
    Add<CTakeCompositeCommand>("take_composite");
    Add<CAddClipOnTopCommand>("add_clip_on_top");
    Add<CRemoveClipOnTopCommand>("remove_clip_on_top");
    Add<CShowClipInNormalDifficultyCommand>("show_clip_in_normal_difficulty");
    Add<CDisableBacklightObjectCommand>("disable_backlight");
    Add<CShowPopupAndGetObjectCommand>("show_take_object_popup");
    Add<CShowTutorialConfirmCommand>("show_tutorial_confirm_window");
    Add<CShowClipIfTutorialEnabledCommand>("show_clip_if_tutorial_enabled");
    Add<CEnableBugAfterFallingCommand>("enable_bug");
    Add<CPlayControlledSoundCommand>("play_controlled_sound");
    Add<CStopControlledSoundCommand>("stop_controlled_sound");
    // Script names and class names can differ, as here and for "disable_background" below, so
    // search by the string when tracing a script.
    Add<CSetAreaAvailableCommand>("show_area");
    Add<CPlayWithoutBlockingCommand>("play_without_blocking");
    Add<CDisableObjectForHintCommand>("disable_for_hint");
    Add<CEnableObjectForHintCommand>("enable_for_hint");
    Add<CShowSurveyWindowCommand>("show_survey");
    Add<CShowIncomingClipCommand>("show_incoming_clip");
    Add<CStopBackgroundMusicCommand>("disable_background");
    Add<CEnableBackgroundMusicCommand>("enable_background");
    Add<WaitMenuButtonShown>("wait_menu_button_shown");
}

} // namespace game
