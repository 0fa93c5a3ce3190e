#pragma once
#include "qe/scripts/Commands.h"

namespace game {

// "show_text" (colour, font, rectangle, text id): the top close-up's caption. Keeps its
// block waiting on a wrong parameter or without a close-up.
class CShowTextCommand : public qe::scripts::CCommandBase {
public:
    CShowTextCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "show_tutorial" (focus area, duration, text id, x, y): the tutorial text, and while a
// focus area is set only that area takes scene clicks. Finishes after the duration.
class CShowTutorialCommand : public qe::scripts::CCommandBase {
public:
    CShowTutorialCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override;

private:
    int m_Duration = 0;
    int m_Elapsed = 0;
};

// "hide_tutorial": the tutorial text and its focus area go.
class CHideTutorialCommand : public qe::scripts::CCommandBase {
public:
    CHideTutorialCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "show_tutorial_confirm_window": asks whether the tutorials should stay; finishes once
// answered (at once on the hard difficulty).
class CShowTutorialConfirmCommand : public qe::scripts::CCommandBase {
public:
    CShowTutorialConfirmCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                void* ownerContext);
    ~CShowTutorialConfirmCommand() override;
    void Update() override {}

    // The command waiting for the answer, while it lives; the dialog's answer reaches it
    // only through here, so an answer after the block has gone is dropped.
    static CShowTutorialConfirmCommand* GetCurrent();
    // Yes switches the tutorials off.
    void OnAnswer(bool yes);
};

// "show_survey": shows nothing.
class CShowSurveyWindowCommand : public qe::scripts::CCommandBase {
public:
    CShowSurveyWindowCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

} // namespace game
