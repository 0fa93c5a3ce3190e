#include "game/minigames/puzzles/BeltsMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/world/Scene.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 631;

const char* NameOf(const qe::CSceneObject* object)
{
    return object ? object->GetName().GetText() : "";
}

bool IsWinBelt(const CBeltsMinigame::SBelt& belt)
{
    return std::strstr(NameOf(belt.Image), "win_") != nullptr;
}

void StartFade(CBeltsMinigame::SBelt& belt, CBeltsMinigame::EFade fade)
{
    belt.Fade = fade;
    if (fade == CBeltsMinigame::FadingIn)
        ShowObject(belt.Image);
}

} // namespace

CBeltsMinigame::CBeltsMinigame()
{
    SetTaskText(kTaskText);
}

bool CBeltsMinigame::NameHolds(const char* name, const std::string& key)
{
    if (!name || key.empty())
        return false;
    for (const char* found = std::strstr(name, key.c_str()); found; found = std::strstr(found + 1, key.c_str())) {
        if (found == name || found[-1] == '_')
            return true;
    }
    return false;
}

void CBeltsMinigame::Init()
{
    RunBlockCommands();
    ReadBelts();
    ReadPulleys();
    RestartPictures();
    m_Order = ReadPuzzleArguments(*this, needs::ReadBeltsArguments).Order;
    for (size_t k = 0; k < m_Order.size() && k < m_Pulleys.size(); ++k) {
        if (m_Order[k] == 1) {
            m_Pulleys[k].Current = true;
            m_Pulleys[k].Chained = true;
        }
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        if (std::strcmp(name, "pulleys_order") == 0)
            continue; // read above
        else if (!ReadIntParameters(*this, *parameter,
                                    {{"fading_time", &m_FadingTime}, {"after_completing_time", &m_PauseAfterCompletion}}))
            ReadSkipParameter(name, parameter->Value.GetText());
    }
}

void CBeltsMinigame::ReadBelts()
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return;
    int extra = 0;
    for (qe::CSceneObject* object : scene->GetObjects()) {
        const char* name = NameOf(object);
        if (!std::strstr(name, "belt_"))
            continue;
        auto* image = dynamic_cast<qe::CImageObject*>(object);
        if (!image) {
            LogPuzzleError(*this, "'%s' is no picture, left out of the belts", name);
            continue;
        }
        if (std::strstr(name, "start"))
            m_Start.Image = image;
        else if (std::strstr(name, "finish"))
            m_Finish.Image = image;
        else if (m_BeltCount < kBeltCount)
            m_Belts[static_cast<size_t>(m_BeltCount++)].Image = image;
        else
            ++extra;
    }
    if (extra > 0)
        LogPuzzleError(*this, "%d belts beyond the %d it takes are left out", extra, kBeltCount);
}

void CBeltsMinigame::ReadPulleys()
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return;
    qe::CGroupObject* small = nullptr;
    qe::CGroupObject* big = nullptr;
    scene->TryGetGroup("pulleys", small);
    scene->TryGetGroup("pulleys_big", big);
    for (int n = 1; n <= kPulleyCount; ++n) {
        const std::string number = std::to_string(n);
        SPulley& pulley = m_Pulleys[static_cast<size_t>(n - 1)];
        qe::CGroupObject* group = small && small->TryGetImage(number.c_str(), pulley.Image) ? small : big;
        if (!group) {
            LogPuzzleError(*this, "no pulley %d in 'pulleys' or 'pulleys_big'", n);
            continue;
        }
        if (group == big)
            pulley.Image = big->GetImage(number.c_str());
        pulley.Clip = group->GetClip((number + "_anim").c_str());
        pulley.Glow = group->GetImage((number + "_glow").c_str());
    }
}

// Nothing is saved: the chain restarts, so every belt, glow and turning clip a saved game
// shows goes back to the data's picture.
void CBeltsMinigame::RestartPictures()
{
    for (SBelt* belt : {&m_Start, &m_Finish})
        RestoreStartPicture(belt->Image);
    for (int i = 0; i < m_BeltCount; ++i)
        RestoreStartPicture(m_Belts[static_cast<size_t>(i)].Image);
    for (SPulley& pulley : m_Pulleys) {
        RestoreStartPicture(pulley.Image);
        RestoreStartPicture(pulley.Clip);
        RestoreStartPicture(pulley.Glow);
    }
}

qe::CSceneObject* CBeltsMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Start.Image;
}

CBeltsMinigame::SBelt* CBeltsMinigame::FindBelt(int from, int to, bool clockwise)
{
    const std::string a = std::to_string(from);
    const std::string b = std::to_string(to);
    const std::string turning = clockwise ? "clock" : "anticlock";
    const std::string other = clockwise ? "anticlock" : "clock";
    struct SRule {
        std::string Key;
        bool Clockwise;
    };
    const SRule rules[] = {
        {a + "_" + b + "_" + turning + "_clock", true},
        {a + "_" + b + "_" + turning + "_anticlock", false},
        {b + "_" + a + "_clock_" + other, false},
        {b + "_" + a + "_anticlock_" + other, true},
    };
    for (int i = 0; i < m_BeltCount; ++i) {
        SBelt& belt = m_Belts[static_cast<size_t>(i)];
        if (belt.Fade == FadeShown)
            continue;
        for (const SRule& rule : rules) {
            if (NameHolds(NameOf(belt.Image), rule.Key)) {
                belt.Clockwise = rule.Clockwise;
                return &belt;
            }
        }
    }
    return nullptr;
}

int CBeltsMinigame::PulleyAt(const kt::core::CPoint& point)
{
    for (int n = 1; n <= kPulleyCount; ++n) {
        if (Accepts(m_Pulleys[static_cast<size_t>(n - 1)].Image, point))
            return n;
    }
    return 0;
}

int CBeltsMinigame::CurrentPulley() const
{
    for (int n = 1; n <= kPulleyCount; ++n) {
        if (m_Pulleys[static_cast<size_t>(n - 1)].Current)
            return n;
    }
    return 0;
}

void CBeltsMinigame::TakeBackPending()
{
    const int end = CurrentPulley();
    if (m_PendingBelt)
        StartFade(*m_PendingBelt, FadingOut);
    if (end != 0) {
        m_Pulleys[static_cast<size_t>(end - 1)].Current = false;
        HideObject(m_Pulleys[static_cast<size_t>(end - 1)].Glow);
    }
    SPulley& back = m_Pulleys[static_cast<size_t>(m_PendingPulley - 1)];
    back.Current = true;
    ShowObject(back.Glow);
    m_Pending = false;
    m_PendingBelt = nullptr;
    // Back at the start with no belt laid: the belt that comes in there shows again.
    if (m_NextStep == 1)
        FadeStartBelt(FadingIn);
}

void CBeltsMinigame::FadeStartBelt(EFade fade)
{
    const bool there = fade == FadingIn ? m_Start.Fade == FadingIn || m_Start.Fade == FadeShown ||
                                              m_Start.Fade == Untouched
                                        : m_Start.Fade == FadingOut || m_Start.Fade == FadedOut;
    if (there)
        return;
    // A fade turned half way runs back from the opacity it has reached.
    const bool halfWay = m_Start.Fade == FadingIn || m_Start.Fade == FadingOut;
    m_Start.FadeTime = halfWay ? std::max(0, m_FadingTime - m_Start.FadeTime) : 0;
    StartFade(m_Start, fade);
}

bool CBeltsMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    const int clicked = PulleyAt(point);
    const int current = CurrentPulley();
    if (clicked == 0 || current == 0)
        return false;
    if (m_Pending) {
        TakeBackPending();
        if (clicked == current)
            return true;
    }
    // After a take-back the pulley that was the end is no longer chained: only the
    // wrong pulley's own click is taken.
    SPulley& from = m_Pulleys[static_cast<size_t>(current - 1)];
    if (!from.Chained)
        return false;
    SBelt* belt = FindBelt(current, clicked, m_Clockwise);
    if (!belt)
        return false;
    // Only a belt laid takes the incoming one away: a pulley out of reach leaves it.
    FadeStartBelt(FadingOut);
    StartFade(*belt, FadingIn);
    from.Current = false;
    HideObject(from.Glow);
    SPulley& to = m_Pulleys[static_cast<size_t>(clicked - 1)];
    to.Current = true;
    ShowObject(to.Glow);
    const bool next = m_NextStep < static_cast<int>(m_Order.size()) && m_Order[static_cast<size_t>(m_NextStep)] == clicked;
    if (next) {
        Reach(clicked, *belt);
    } else {
        m_Pending = true;
        m_PendingBelt = belt;
        m_PendingPulley = current;
    }
    return true;
}

void CBeltsMinigame::Reach(int number, SBelt& belt)
{
    SPulley& pulley = m_Pulleys[static_cast<size_t>(number - 1)];
    if (m_Order.back() == number) {
        HideObject(pulley.Glow);
        StartFade(m_Finish, FadingIn);
        m_Solved = true;
        SetSkipEnabled(false);
    }
    pulley.Chained = true;
    HideObject(pulley.Image);
    ShowAndPlay(pulley.Clip);
    m_Clockwise = belt.Clockwise;
    ++m_NextStep;
    PlaySound("click03");
}

bool CBeltsMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    const int over = PulleyAt(point);
    const int current = CurrentPulley();
    if (over == 0 || current == 0)
        return false;
    const bool takesBack = m_Pending && over == current;
    const bool lays = !m_Pending && m_Pulleys[static_cast<size_t>(current - 1)].Chained &&
                      FindBelt(current, over, m_Clockwise) != nullptr;
    if (!takesBack && !lays)
        return false;
    ShowHandCursor();
    return true;
}

void CBeltsMinigame::AdvanceFade(SBelt& belt, int frameTime) const
{
    if (belt.Fade != FadingIn && belt.Fade != FadingOut)
        return;
    belt.FadeTime += frameTime;
    const float done = Fraction(static_cast<float>(belt.FadeTime), static_cast<float>(m_FadingTime));
    Fade(belt.Image, belt.Fade == FadingIn ? done : 1.0f - done);
    if (belt.FadeTime >= m_FadingTime) {
        belt.Fade = belt.Fade == FadingIn ? FadeShown : FadedOut;
        belt.FadeTime = 0;
        // Hidden, not only clear: the save keeps no opacity, and a continued game would
        // show the belt again.
        if (belt.Fade == FadedOut)
            HideObject(belt.Image);
    }
}

void CBeltsMinigame::AdvanceFades(int frameTime)
{
    for (int i = 0; i < m_BeltCount; ++i)
        AdvanceFade(m_Belts[static_cast<size_t>(i)], frameTime);
    AdvanceFade(m_Start, frameTime);
    AdvanceFade(m_Finish, frameTime);
}

void CBeltsMinigame::Update()
{
    const int frameTime = PuzzleFrameTime();
    if (!m_Solved || m_SinceCompletion < m_PauseAfterCompletion)
        AdvanceFades(frameTime);
    if (!m_Solved || IsCompleted())
        return;
    m_SinceCompletion += frameTime;
    if (m_SinceCompletion < m_PauseAfterCompletion)
        return;
    // A pause shorter than a fade would leave that belt half shown for good.
    AdvanceFades(m_FadingTime);
    Complete();
}

void CBeltsMinigame::Skip()
{
    if (m_Solved)
        return;
    m_Solved = true;
    // Only the records the scene filled: a scene with fewer belts leaves the rest empty.
    for (int i = 0; i < m_BeltCount; ++i) {
        SBelt& belt = m_Belts[static_cast<size_t>(i)];
        // A belt faded out already stays out rather than flashing back to fade again.
        if (IsWinBelt(belt) ? belt.Fade != FadeShown : belt.Fade != Untouched && belt.Fade != FadedOut) {
            StartFade(belt, IsWinBelt(belt) ? FadingIn : FadingOut);
            belt.FadeTime = 0;
        }
    }
    FadeStartBelt(FadingOut);
    StartFade(m_Finish, FadingIn);
    m_Finish.FadeTime = 0;
    for (SPulley& pulley : m_Pulleys)
        HideObject(pulley.Glow);
    // The solved chain: the pulleys the solution still had to reach turn, as they would
    // have; the others stay still.
    for (size_t step = static_cast<size_t>(std::max(m_NextStep, 1)); step < m_Order.size(); ++step) {
        if (m_Order[step] < 1 || m_Order[step] > kPulleyCount)
            continue;
        SPulley& pulley = m_Pulleys[static_cast<size_t>(m_Order[step] - 1)];
        pulley.Chained = true;
        HideObject(pulley.Image);
        ShowAndPlay(pulley.Clip);
    }
}

} // namespace game
