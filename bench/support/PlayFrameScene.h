#pragma once
// The play screen of the demo's hall with its desk close-up open twice, after the intro,
// on the null device; and the anchor that draws the same pictures as a frame of it, in the
// same order, each by one renderer call and without the game's logic. Shared by the play
// frame's benchmark and the test that holds the two draw lists equal.
#include "bench/support/DemoRenderer.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/strings/StringTable.h"
#include "core/time/TimeSystem.h"
#include "game/commands/RegisterCommands.h"
#include "game/hud/HudDrawing.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/session/GameWindow.h"
#include "graphics/Image.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/PlainText.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"

#include <memory>
#include <vector>

namespace kt::bench {

// How the play screen lays out a close-up's caption.
constexpr uint32_t kCaptionLayout = 584;
// The HUD's buttons: strips of four frames.
constexpr int kStripFrames = 4;

class CPlayFrameScene {
public:
    explicit CPlayFrameScene(const char* dataFolder)
    {
        renderer = MakeDemoRenderer(dataFolder);
        m_Fonts.LoadFile("properties/fonts.xml", nullptr);
        core::CFontManager::Instance().LoadGroup(m_Fonts.Get());
        core::CStringTable::Instance().Load();
        qe::CQuestStructure::Instance().Load();
        qe::scripts::CScriptStore::Instance().Load();
        core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        // The game's commands, as the game registers them: the intro's lines and notes run.
        game::RegisterCommands();
        game::RegisterMinigames();
        window.reset(new game::CGameWindow());
        window->InitLevel("level_01", nullptr);
        window->OnShow();
        // The intro over, the scripts idle; its line read and its note seen, as the
        // player's clicks would leave them.
        for (int i = 0; i < 60; ++i)
            Update();
        window->GetHud().GetReplicaWindow().Hide();
        window->GetHud().GetNotepadButton().SetUnread(false);
        game::CSceneStack& stack = window->GetSceneStack();
        stack.OpenMiniscene("desk_closeup");
        stack.OpenMiniscene("desk_closeup");
        Update();
        CollectAnchor();
    }

    CPlayFrameScene(const CPlayFrameScene&) = delete;
    CPlayFrameScene& operator=(const CPlayFrameScene&) = delete;
    // The game clock goes back to the wall clock: it read this scene's time.
    ~CPlayFrameScene() { core::CTimeSystem::Instance().SetClockSource(nullptr); }

    // The game window's update for one 16 ms frame.
    void Update()
    {
        m_Now += 16.0;
        core::CTimeSystem::Instance().Update();
        window->OnUpdate();
    }

    void DrawFrame()
    {
        renderer->BeginFrame();
        window->Render(*renderer);
        renderer->EndFrame();
    }

    void DrawAnchor()
    {
        renderer->BeginFrame();
        for (const SPicture& picture : m_Pictures)
            Draw(picture);
        renderer->EndFrame();
    }

    std::unique_ptr<graphics::CRenderer> renderer;
    boost::intrusive_ptr<game::CGameWindow> window;

private:
    enum class EKind { Image, Quad, Strip, Fill, NineGrid, Text, PlainText, Clip };
    struct SPicture {
        EKind Kind = EKind::Image;
        const graphics::CImage* Image = nullptr;
        int Frame = 0;
        core::CRectF Rect;
        core::CColor Colour;
        const graphics::CFont* Font = nullptr;
        const char16_t* Text = nullptr;
        core::CRect TextRect;
        uint32_t Layout = 0;
        qe::CClipObject* Clip = nullptr;
    };

    void Draw(const SPicture& p)
    {
        switch (p.Kind) {
        case EKind::Image:
            renderer->DrawImageStretched(p.Image, p.Rect, p.Frame, p.Colour);
            break;
        case EKind::Quad:
            renderer->DrawImageQuad(p.Image, core::CQuad(p.Rect), p.Frame, p.Colour);
            break;
        case EKind::Strip:
            game::DrawStripFrame(*renderer, p.Image, kStripFrames, p.Frame, p.Rect);
            break;
        case EKind::Fill:
            renderer->FillQuad(core::CQuad(p.Rect), p.Colour);
            break;
        case EKind::NineGrid:
            renderer->DrawImageNineGrid(p.Image, p.Rect, p.Frame, p.Colour);
            break;
        case EKind::Text: {
            const core::CColor none(0u);
            renderer->DrawTextRaw(p.Font, p.Text, p.TextRect, p.Layout, -1, p.Colour, none, none, none, -1, -1);
            break;
        }
        case EKind::PlainText:
            graphics::DrawPlainText(*renderer, p.Font, p.Text, p.TextRect, p.Layout);
            break;
        case EKind::Clip:
            p.Clip->GetClipView().Draw(*renderer);
            break;
        }
    }

    // Visible pictures and clips, from the back (groups' children in place), moved by (dx, dy).
    void AddObjects(const std::vector<qe::CSceneObject*>& objects, float dx, float dy)
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            qe::CSceneObject* object = *it;
            if (!object->IsVisible())
                continue;
            switch (object->GetType()) {
            case qe::CSceneObject::TypeGroup:
                AddObjects(static_cast<qe::CGroupObject*>(object)->GetChildren(), dx, dy);
                break;
            case qe::CSceneObject::TypeClip:
                Add(EKind::Clip, nullptr, {}, {}).Clip = static_cast<qe::CClipObject*>(object);
                break;
            case qe::CSceneObject::TypeImage: {
                const auto* image = static_cast<const qe::CImageObject*>(object);
                const core::CVector2 at = image->GetPosition();
                const core::CVector2 size = image->GetSize();
                Add(EKind::Image, image->GetImage(),
                    core::CRectF(at.X - size.X / 2 + dx, at.Y - size.Y / 2 + dy, size.X, size.Y),
                    core::CColor(0xFFFFFFFFu));
                break;
            }
            default:
                break;
            }
        }
    }

    SPicture& Add(EKind kind, const graphics::CImage* image, const core::CRectF& rect, core::CColor colour)
    {
        SPicture picture;
        picture.Kind = kind;
        picture.Image = image;
        picture.Rect = rect;
        picture.Colour = colour;
        m_Pictures.push_back(picture);
        return m_Pictures.back();
    }

    // The main view, then the top close-up over its dimming with its caption, frame and
    // close button (the close-up under it is covered), then the HUD.
    void CollectAnchor()
    {
        const core::CColor white(0xFFFFFFFFu);
        game::CSceneStack& stack = window->GetSceneStack();
        AddObjects(stack.GetMainView().GetScene()->GetObjects(), 0, 0);
        game::CMinisceneView& top = stack.GetTopMiniscene();
        Add(EKind::Fill, nullptr, core::CRectF(0.0f, 0.0f, 1024.0f, 768.0f), core::CColor(0x40000000u));
        AddObjects(top.GetScene()->GetObjects(), static_cast<float>(top.GetViewRect().X), static_cast<float>(top.GetViewRect().Y));
        if (top.GetCaptionId()) {
            SPicture& caption = Add(EKind::Text, nullptr, {}, core::CColor(top.GetCaptionColour()));
            caption.Font = core::CFontManager::Instance().FindFont(top.GetCaptionFont().c_str());
            caption.Text = core::CStringTable::Instance().GetString(*top.GetCaptionId());
            caption.TextRect = top.GetCaptionRect();
            caption.Layout = kCaptionLayout;
        }
        graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
        Add(EKind::NineGrid, textures.FindImage("windows_miniframe_miniframe"), core::CRectF(top.GetFrameRect()), white);
        const core::CRect close = top.GetCloseRect();
        const graphics::CImage* button = textures.FindImage("windows_miniframe_button_closed_normal");
        Add(EKind::Image, button, core::CRectF(static_cast<float>(close.X), static_cast<float>(close.Y),
                                               button->GetWidth(), button->GetHeight()), white);
        AddHud();
    }

    // The HUD over a close-up as the demo lays it out on a 1024 x 768 screen: the strip's
    // frame and scroll buttons, the padlock, the notepad and hint buttons. The menu button,
    // slid out above the screen, is clipped to it and draws nothing.
    void AddHud()
    {
        const core::CColor white(0xFFFFFFFFu);
        graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
        const auto image = [&](const char* id, float x, float y) {
            const graphics::CImage* picture = textures.FindImage(id);
            Add(EKind::Image, picture, core::CRectF(x, y, picture->GetWidth(), picture->GetHeight()), white);
        };
        image("gui_progress", 167.0f, 706.0f);
        image("gui_wings_left", 412.0f, 706.0f);
        image("gui_left", 0.0f, 633.0f);
        image("gui_wings_right", 417.0f, 706.0f);
        image("gui_right", 486.0f, 633.0f);
        Add(EKind::Strip, textures.FindImage("gui_button_left"), core::CRectF(183.0f, 763.0f, 56.0f, 56.0f), white);
        Add(EKind::Strip, textures.FindImage("gui_button_right"), core::CRectF(793.0f, 763.0f, 56.0f, 56.0f), white);
        Add(EKind::Quad, textures.FindImage("guifx_lock_picture"), core::CRectF(444.0f, 676.0f, 40.0f, 40.0f),
            core::CColor(0x80FFFFFFu));
        Add(EKind::Quad, textures.FindImage("gui_notepad_button_normal"), core::CRectF(0.0f, 620.0f, 120.0f, 148.0f),
            white);
        Add(EKind::Quad, textures.FindImage("gui_hint_button"), core::CRectF(929.0f, 643.0f, 100.0f, 130.0f), white);
    }

    double m_Now = 1000.0;
    core::CResourceDeclarations m_Fonts;
    std::vector<SPicture> m_Pictures;
};

} // namespace kt::bench
