#include "game/minigames/puzzles/BooksMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace game {

namespace {

constexpr int kTaskText = 627;
const char* const kSlideSound = "slide_book";

void ShowSign(qe::CImageObject* sign)
{
    ShowFaded(sign, 0.0f);
}

} // namespace

CBooksMinigame::CBooksMinigame()
{
    SetTaskText(kTaskText);
}

void CBooksMinigame::Init()
{
    RunBlockCommands();
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* books = scene->GetGroup("books");
        qe::CGroupObject* areas = scene->GetGroup("areas");
        qe::CGroupObject* signs = scene->GetGroup("signs_light");
        qe::CGroupObject* lights = scene->GetGroup("books_light");
        for (int k = 1; k <= kBookCount; ++k) {
            SBook& book = m_Books[static_cast<size_t>(k - 1)];
            const std::string number = std::to_string(k);
            const std::string image = "book" + number;
            const std::string light = "light_" + number;
            book.Image = books ? books->GetImage(image.c_str()) : nullptr;
            book.PushedImage = books ? books->GetImage((image + "_push").c_str()) : nullptr;
            book.Area = areas ? areas->GetArea(("area" + number).c_str()) : nullptr;
            book.Sign = signs ? signs->GetImage(light.c_str()) : nullptr;
            book.Light = lights ? lights->GetClip(light.c_str()) : nullptr;
            // Nothing is saved: every book is out again, so no sign or light of a saved
            // game stays lit.
            const std::initializer_list<qe::CSceneObject*> drawn = {book.Image, book.PushedImage, book.Sign, book.Light};
            for (qe::CSceneObject* object : drawn)
                RestoreStartPicture(object);
        }
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "fading_book_time") == 0)
            ReadIntParameter(value, m_FadingBookTime, name, GetMinigameName());
        else if (std::strcmp(name, "fading_skip_time") == 0)
            ReadIntParameter(value, m_FadingSkipTime, name, GetMinigameName());
        else
            ReadSkipParameter(name, value);
    }
}

qe::CSceneObject* CBooksMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Books[0].Image;
}

void CBooksMinigame::PushNextBook()
{
    SBook& book = m_Books[static_cast<size_t>(m_NextBook)];
    book.Done = true;
    book.PushTimer = 0;
    ShowSign(book.Sign);
}

void CBooksMinigame::Skip()
{
    if (m_Solved || m_Skipping)
        return;
    m_Skipping = true;
    // A wrong book on its way in or out is back in place at once; otherwise its return
    // would fade it in again after the skip pushed it.
    for (SBook& book : m_Books) {
        if (book.Done)
            continue;
        book.PushTimer.reset();
        book.ReturnTimer.reset();
        Fade(book.Image, 1.0f);
    }
    // The next book's push already running goes on to the end and pushes the rest.
    if (!m_Books[static_cast<size_t>(m_NextBook)].Done)
        PushNextBook();
}

bool CBooksMinigame::AllDone() const
{
    return std::all_of(m_Books.begin(), m_Books.end(), [](const SBook& book) { return book.Done; });
}

void CBooksMinigame::Update()
{
    if (m_Solved)
        return;
    const int dt = PuzzleFrameTime();
    for (int i = 0; i < kBookCount; ++i) {
        SBook& book = m_Books[static_cast<size_t>(i)];
        if (book.PushTimer) {
            if (!UpdatePush(i, dt))
                return;
        } else if (book.ReturnTimer) {
            UpdateReturn(book, dt);
        }
    }
}

bool CBooksMinigame::UpdatePush(int index, int dt)
{
    SBook& book = m_Books[static_cast<size_t>(index)];
    *book.PushTimer += dt;
    const int duration = m_Skipping ? m_FadingSkipTime : m_FadingBookTime;
    const float x = Fraction(static_cast<float>(*book.PushTimer), static_cast<float>(duration));
    Fade(book.Image, 1.0f - x);
    if (book.Done)
        Fade(book.Sign, x);
    Fade(book.Light, 1.0f - x);
    if (*book.PushTimer < duration)
        return true;
    book.PushTimer.reset();
    if (index != m_NextBook) {
        book.ReturnTimer = 0;
        return true;
    }
    if (AllDone()) {
        Complete();
        SetSkipEnabled(false);
        m_Solved = true;
        return false;
    }
    ++m_NextBook;
    if (m_Skipping)
        PushNextBook();
    m_Busy = false;
    return true;
}

void CBooksMinigame::UpdateReturn(SBook& book, int dt)
{
    *book.ReturnTimer += dt;
    Fade(book.Image, Fraction(static_cast<float>(*book.ReturnTimer), static_cast<float>(m_FadingBookTime)));
    if (*book.ReturnTimer < m_FadingBookTime)
        return;
    book.ReturnTimer.reset();
    m_Busy = false;
}

bool CBooksMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Skipping || m_Solved || m_Busy)
        return false;
    for (int i = 0; i < kBookCount; ++i) {
        SBook& book = m_Books[static_cast<size_t>(i)];
        if (book.IsMoving() || book.Done || !Accepts(book.Area, point))
            continue;
        PlaySound(kSlideSound);
        if (i == m_NextBook) {
            book.Done = true;
            ShowSign(book.Sign);
        }
        book.PushTimer = 0;
        m_Busy = true;
        break;
    }
    return false;
}

bool CBooksMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Skipping || m_Solved || m_Busy)
        return false;
    bool handled = false;
    for (SBook& book : m_Books) {
        if (!Accepts(book.Area, point)) {
            book.Hovered = false;
            continue;
        }
        if (book.IsMoving() || book.Done)
            continue;
        if (!book.Hovered && book.Light) {
            ShowObject(book.Light);
            book.Light->SetOpacity(1.0f);
            book.Light->Play();
        }
        book.Hovered = true;
        ShowHandCursor();
        handled = true;
    }
    return handled;
}

} // namespace game
