/*
 * Puts texts on close-ups, shows and hides tutorials, and asks whether tutorials should stay. Most
 * of the work happens in the constructors; two commands may outlive them: the tutorial text, which
 * counts frame time in Update, and the yes/no question, which waits for OnAnswer. The question's
 * answer arrives through a callback that finds its command by a file-wide pointer, so that pointer
 * must be cleared whenever the command is answered or destroyed. Commands differ in what a bad
 * parameter does: some stay unfinished and hold the block, others finish at once.
 */
#include "game/commands/TutorialCommands.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/time/TimeSystem.h"
#include "game/commands/CommandParameters.h"
#include "game/hud/Hud.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"

#include <cstdlib>
#include <cstring>

namespace game {

using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

const char* const kNoParameters = "Command must include 0 params.";
// The question whether the tutorials should be switched off.
constexpr int kConfirmTutorialsText = 565;

// Does not own the command; null while no question is waiting for its answer.
CShowTutorialConfirmCommand* g_CurrentConfirmation = nullptr;

} // namespace

CShowTextCommand::CShowTextCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    kt::core::CRect rect;
    int32_t textId = 0;
    // A parameter that is not a number keeps the block waiting, as a wrong count does.
    if (!HasParameterCount(record, 4, "Command must include 4 params.") || !ReadStrictRect(record, 2, rect) ||
        !ReadStrictInteger(record, 3, textId))
        return;
    // Read as hexadecimal, so "FF8000" gives 0xFF8000; a text without leading hex digits gives 0
    // and is not reported.
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(GetArgument(record, 0), nullptr, 16));
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // GetTopMiniscene is called only once a close-up is known to exist. Without one the command
    // stays unfinished, like after a bad parameter.
    if (!play || !play->GetSceneStack().HasMiniscene()) {
        kt::core::ShowMessageBox("Error", "Command 'show text' can be used only in miniscenes.");
        return;
    }
    play->GetSceneStack().GetTopMiniscene().SetCaption(GetArgument(record, 1), textId, rect, colour);
    SetFinished();
}

// Shows the text at once and leaves the timing to Update. Running out of time only finishes the
// command; the text stays until something hides it, such as CHideTutorialCommand.
CShowTutorialCommand::CShowTutorialCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    int32_t textId = 0;
    int32_t x = 0;
    int32_t y = 0;
    // A parameter that is not a number ends the command, as a wrong count does.
    if (!HasParameterCount(record, 5, "Command must include 5 params.") || !play || !play->AreTutorialsEnabled() ||
        !ReadStrictInteger(record, 1, m_Duration) || !ReadStrictInteger(record, 2, textId) ||
        !ReadStrictInteger(record, 3, x) || !ReadStrictInteger(record, 4, y)) {
        // Switched-off tutorials end up here as well, so a script written with tutorials runs on
        // without pausing.
        SetFinished();
        return;
    }
    CHud& hud = play->GetHud();
    hud.ShowTutorial(textId, kt::core::CPoint(x, y));
    const char* area = GetArgument(record, 0);
    // An empty first parameter means the text comes without setting a focus area.
    if (*area)
        hud.SetTutorialArea(area);
    // With a duration of 0 or below there is nothing to wait for: the text is shown and the block
    // moves on straight away.
    if (m_Duration <= 0)
        SetFinished();
}

void CShowTutorialCommand::Update()
{
    // Adds up frame times, so the end falls on the first frame that reaches the duration: 3000
    // with frames of 16 finishes on frame 188, at 3008.
    m_Elapsed += kt::core::CTimeSystem::Instance().GetFrameDelta();
    if (m_Elapsed >= m_Duration)
        SetFinished();
}

CHideTutorialCommand::CHideTutorialCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    if (!HasParameterCount(record, 0, kNoParameters))
        return;
    SetFinished();
    // Also with the tutorials switched off meanwhile: a text left shown would hold the
    // close-ups open and the clicks outside its area until the next level.
    if (IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext))
        play->GetHud().HideTutorial();
}

CShowTutorialConfirmCommand::CShowTutorialConfirmCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                         void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // Unlike CHideTutorialCommand, a wrong count finishes this command, so a faulty script line
    // does not stop the block here.
    if (!HasParameterCount(record, 0, kNoParameters) || !play || play->GetDifficulty() == DifficultyHard) {
        SetFinished();
        return;
    }
    // Set before asking, so that an answer given during the AskYesNo call would already find the
    // command.
    g_CurrentConfirmation = this;
    // The callback captures no pointer to the command. It looks up the current one when the answer
    // comes, and finds null if that command has been destroyed.
    const bool shown = play->AskYesNo(kConfirmTutorialsText, [](bool yes) {
        if (CShowTutorialConfirmCommand* current = CShowTutorialConfirmCommand::GetCurrent())
            current->OnAnswer(yes);
    });
    if (!shown) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError,
                                         "show_tutorial_confirm_window: no dialog to ask with; the tutorials stay");
        // No answer will come without a dialog, so the command must stop waiting and finish by
        // itself.
        g_CurrentConfirmation = nullptr;
        SetFinished();
    }
}

CShowTutorialConfirmCommand::~CShowTutorialConfirmCommand()
{
    // Compared first, because another question may have taken the pointer since; clearing it
    // blindly would lose that one's answer.
    if (g_CurrentConfirmation == this)
        g_CurrentConfirmation = nullptr;
}

CShowTutorialConfirmCommand* CShowTutorialConfirmCommand::GetCurrent()
{
    return g_CurrentConfirmation;
}

void CShowTutorialConfirmCommand::OnAnswer(bool yes)
{
    // Relies on the owner context still yielding play services; the constructor registers the
    // command only after the same lookup succeeded. "No" leaves the setting as it is.
    if (yes)
        IPlayServices::FromOwnerContext(GetOwnerContext())->SetTutorialsEnabled(false);
    if (g_CurrentConfirmation == this)
        g_CurrentConfirmation = nullptr;
    SetFinished();
}

CShowSurveyWindowCommand::CShowSurveyWindowCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                   void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    // Finishes before looking at the parameters, so a wrong count brings up a message but does not
    // hold the block.
    SetFinished();
    if (GetArgumentCount(record) != 0)
        kt::core::ShowMessageBox("Error", kNoParameters);
}

} // namespace game
