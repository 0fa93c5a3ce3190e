#pragma once
// A puzzle on a close-up of its own, built from the test's objects and parameters, with
// its calls of Complete counted and its block found for the done bit.
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/game/SceneLooks.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/needs/MinigameNeeds.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/GroupObject.h"
#include "qe/world/Level.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/SceneScripts.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game::test {

inline int& CompleteCalls()
{
    static int calls = 0;
    return calls;
}

// The puzzle with every call of Complete counted, whether or not it reached the block.
template <typename T>
class CCounting final : public T {
public:
    void Complete() override
    {
        ++CompleteCalls();
        T::Complete();
    }
};

inline std::string Polygon(const std::string& id, int x, int y, int width, int height)
{
    auto point = [](int px, int py) { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"g" + id + "\">" + point(x, y) + point(x + width, y) +
           point(x + width, y + height) + point(x, y + height) + "</area>";
}

inline std::string Picture(const std::string& id)
{
    return "<image id=\"" + id + "\" guid=\"g" + id + "\" image_id=\"none\" offset=\"0 0\" size=\"8 8\"/>";
}

// A picture that takes clicks: the demo's opaque desk top, centred on (x, y); the guid
// defaults to "g" and the id.
inline std::string SolidPicture(const std::string& id, int x, int y, int width, int height, std::string guid = "")
{
    if (guid.empty())
        guid = "g" + id;
    return "<image id=\"" + id + "\" guid=\"" + guid + "\" image_id=\"demo_desk_bg\" offset=\"" + std::to_string(x) +
           " " + std::to_string(y) + "\" size=\"" + std::to_string(width) + " " + std::to_string(height) + "\"/>";
}

// A picture of 8 x 8 centred on (x, y).
inline std::string PictureAt(const std::string& id, int x, int y)
{
    return "<image id=\"" + id + "\" guid=\"g" + id + "\" image_id=\"none\" offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"8 8\"/>";
}

inline std::string Clip(const std::string& id)
{
    return "<clip id=\"" + id + "\" guid=\"g" + id + "\" clip_id=\"none\" offset=\"0 0\" size=\"8 8\"/>";
}

inline std::string Group(const std::string& id, const std::string& children)
{
    return "<group id=\"" + id + "\" guid=\"g" + id + "\">" + children + "</group>";
}

// The objects a scene needs to hold for the needs, as quest XML: each top-level object,
// and each group with the children asked of it; areas are 8 x 8 squares.
inline std::map<std::string, std::string> ScenesHolding(const SMinigameNeeds& needs, const std::string& own)
{
    auto element = [](const std::string& id, ENeededKind kind, const std::string& children) {
        switch (kind) {
        case ENeededKind::Area:
            return Polygon(id, 0, 0, 8, 8);
        case ENeededKind::Group:
            return Group(id, children);
        case ENeededKind::Clip:
            return Clip(id);
        case ENeededKind::Video:
            return "<video id=\"" + id + "\" guid=\"g" + id + "\" video_id=\"none\" offset=\"0 0\" size=\"8 8\"/>";
        default:
            return Picture(id);
        }
    };
    std::map<std::string, std::map<std::string, std::string>> children; // scene, group -> XML
    std::map<std::string, std::vector<std::pair<std::string, ENeededKind>>> tops;
    for (const SNeededObject& object : needs.Objects) {
        const std::string scene = object.Scene.empty() ? own : object.Scene;
        const std::string name = object.NameHolds ? object.Name + "thing" : object.Name;
        if (!object.Group.empty()) {
            std::string& xml = children[scene][object.Group];
            const std::string child = element(name, object.Kind, "");
            if (xml.find(child) == std::string::npos)
                xml += child;
            tops[scene].emplace_back(object.Group, ENeededKind::Group);
        } else {
            tops[scene].emplace_back(name, object.Kind);
        }
    }
    std::map<std::string, std::string> scenes;
    for (const auto& [scene, objects] : tops) {
        std::set<std::string> made;
        for (const auto& [name, kind] : objects) {
            if (made.insert(name).second)
                scenes[scene] += element(name, kind, children[scene][name]);
        }
    }
    return scenes;
}

// The objects with every one whose XML starts with one of the openings hidden by the data
// (object_flags 2), as a scene shows them before its puzzle starts.
inline std::string HiddenByData(std::string objects, const std::vector<std::string>& openings)
{
    for (const std::string& opening : openings) {
        for (size_t at = objects.find(opening); at != std::string::npos; at = objects.find(opening, at + 1))
            objects.insert(objects.find(" guid", at), " object_flags=\"2\"");
    }
    return objects;
}

template <typename T>
class PuzzleFixture : public MinigameFixture {
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        RegisterMinigames();
        CompleteCalls() = 0;
    }
    void TearDown() override
    {
        m_Play.reset();
        RegisterMinigames();
        kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorPointer);
        MinigameFixture::TearDown();
    }
    // The puzzle of the registered name on the close-up "puzzle", shown as a door shows it;
    // hallObjects fill the start scene "hall".
    T& Open(const char* name, const std::string& objects, const std::string& arguments,
            const std::string& hallObjects = "")
    {
        Show(name, objects, arguments, hallObjects);
        EXPECT_EQ(m_Play->Host.GetActiveCount(), 1u);
        m_Puzzle = dynamic_cast<T*>(m_Play->Host.GetActive(0));
        EXPECT_NE(m_Puzzle, nullptr);
        return *m_Puzzle;
    }
    // Arguments that leave the puzzle nothing to solve and give it no skip: its close-up
    // shows, the puzzle is never opened, and the log says why once.
    void ExpectKeptClosed(const char* name, const std::string& objects, const std::string& arguments,
                          const std::string& why)
    {
        kt::graphics::test::CLogCapture log;
        Show(name, objects, arguments);
        EXPECT_EQ(m_Play->Host.GetActiveCount(), 0u);
        EXPECT_TRUE(log.Contains("is not opened: " + why + ", and it has no skip")) << log.Text();
        m_Play.reset();
    }
    // The puzzle's block in the close-up "puzzle", the close-up shown.
    void Show(const char* name, const std::string& objects, const std::string& arguments,
              const std::string& hallObjects = "")
    {
        qe::CMinigameFactory::Instance().Register(name, [] { return new CCounting<T>(); });
        Play("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
             "<scene id=\"hall\" guid=\"sHall\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
             "<scene id=\"puzzle\" guid=\"sPuzzle\" flags=\"0\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
             "</level></Structure><scene_content guid=\"sHall\"><objects>" +
             hallObjects + "</objects></scene_content><scene_content guid=\"sPuzzle\"><objects>" +
             objects + "</objects><scripts>" + ProbeBlock("p", arguments, name) + "</scripts></scene_content></quest>");
        m_Play->Stack.ShowScene(Scene("puzzle"));
    }
    // Continue after a save (ReloadLevel), the puzzle's close-up shown again.
    T& Reload()
    {
        ReloadLevel();
        m_Puzzle = nullptr;
        m_Play->Stack.ShowScene(Scene("puzzle"));
        EXPECT_EQ(m_Play->Host.GetActiveCount(), 1u);
        m_Puzzle = dynamic_cast<T*>(m_Play->Host.GetActive(0));
        EXPECT_NE(m_Puzzle, nullptr);
        return *m_Puzzle;
    }
    // Pictures made by SolidPicture take clicks from here on: drawn once on the null
    // device, their texture and its copy in memory loaded now, from the demo's folder.
    void LoadSolidPictures()
    {
        // The picture's file is found from the demo's folder.
        const std::filesystem::path folder = std::filesystem::current_path();
        std::filesystem::current_path(kt::test::BuildDir());
        DrawnFrames(1);
        kt::graphics::CImage* image = kt::graphics::CTextureManager::Instance().FindImage("demo_desk_bg");
        if (image && image->GetTexture()) {
            image->GetTexture()->GetDeviceTexture();
            image->PrepareReadback();
            image->ReadPixels();
        }
        std::filesystem::current_path(folder);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetTexture(), nullptr);
        ASSERT_FALSE(image->GetTexture()->GetFlags() & kt::graphics::CTexture::FlagNotLoaded);
    }
    // An object of the puzzle's scene; "group/child" reaches into a group.
    qe::CSceneObject* Object(const std::string& path)
    {
        const size_t slash = path.find('/');
        qe::CSceneObject* object = Scene("puzzle")->FindObject(path.substr(0, slash).c_str());
        if (slash == std::string::npos || !object)
            return object;
        auto* group = dynamic_cast<qe::CGroupObject*>(object);
        return group ? group->FindChild(path.substr(slash + 1).c_str()) : nullptr;
    }
    bool Hidden(const std::string& path)
    {
        qe::CSceneObject* object = Object(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->HasStateFlags(qe::CSceneObject::StateHidden);
    }
    bool Click(int x, int y) { return m_Play->Host.OnMouseDown({x, y}); }
    bool Move(int x, int y) { return m_Play->Host.OnMouseMove({x, y}); }
    const qe::scripts::CMinigameBlock* Block() const
    {
        return dynamic_cast<const qe::scripts::CMinigameBlock*>(m_Play->Level->GetScripts()->FindBlock("p"));
    }
    // Complete called once, the block done a frame later, the puzzle gone with it.
    void ExpectSolvedOnce()
    {
        EXPECT_EQ(CompleteCalls(), 1);
        Frame();
        ASSERT_NE(Block(), nullptr);
        EXPECT_TRUE(Block()->IsDone());
        EXPECT_EQ(m_Play->Host.GetCreatedCount(), 0u);
        EXPECT_EQ(CompleteCalls(), 1);
    }

    // Every object of the puzzle's scene, a group's children too, as the player sees it.
    std::vector<std::string> Looks() const { return SceneLooks(*Scene("puzzle")); }
    // The skip button drawn until its skipMs have passed, ready for a move to start
    // right before the press. The demo's strip gives the button its size and place.
    void ChargeSkip(int skipMs)
    {
        UseDemoData();
        DrawnFrames(skipMs / 16 + 4);
        ASSERT_TRUE(m_Puzzle->IsSkipReady());
    }
    // The charged skip button pressed in its middle.
    void PressSkipButton()
    {
        const kt::core::CRectF button = m_Puzzle->GetSkipPanel().GetButtonRect();
        ASSERT_TRUE(Click(static_cast<int>(button.X + button.Width / 2), static_cast<int>(button.Y + button.Height / 2)));
        ASSERT_TRUE(m_Puzzle->IsSkipped());
    }
    // A move that holds the skip back: not offered while it runs, offered again (without
    // a new charge) once it has ended, and then pressed.
    void ExpectSkipHeldBackTillTheMoveEnds()
    {
        EXPECT_FALSE(m_Puzzle->IsSkipReady());
        for (int frame = 0; frame < 1000 && m_Play->Host.GetCreatedCount() > 0 && !m_Puzzle->IsSkipReady(); ++frame)
            Frame();
        ASSERT_GT(m_Play->Host.GetCreatedCount(), 0u) << "the move solved the puzzle";
        ASSERT_TRUE(m_Puzzle->IsSkipReady());
        ExpectSkipTakesNoInput();
    }
    // The charged skip button pressed: from there until the host deletes the puzzle,
    // presses, drags and releases all over the scene change nothing the player sees, and
    // every picture ends fully shown or fully hidden.
    void ExpectSkipTakesNoInput()
    {
        const kt::core::CRectF close = m_Puzzle->IsCloseEnabled() ? m_Puzzle->GetCloseRect() : kt::core::CRectF();
        PressSkipButton();
        constexpr int kMostFrames = 2000;
        for (int frame = 0; frame < kMostFrames && m_Play->Host.GetCreatedCount() > 0; ++frame) {
            const std::vector<std::string> before = Looks();
            for (int y = 4; y < 768; y += 48) {
                for (int x = 4; x < 1024; x += 64) {
                    // The close button is the host's, not the puzzle's: it would leave the scene.
                    if (close.Contains(x, y))
                        continue;
                    EXPECT_FALSE(m_Play->Host.OnMouseDown({x, y})) << x << "," << y;
                    m_Play->Host.OnMouseMove({x + 40, y + 30});
                    EXPECT_FALSE(m_Play->Host.OnMouseUp({x + 40, y + 30})) << x << "," << y;
                }
            }
            ASSERT_EQ(Looks(), before) << "frame " << frame;
            Frame();
        }
        ASSERT_EQ(m_Play->Host.GetCreatedCount(), 0u) << "still open " << kMostFrames << " frames after the skip";
        m_Puzzle = nullptr;
        for (const std::string& look : Looks()) {
            if (look.find(" hidden") != std::string::npos)
                continue;
            const float opacity = std::stof(look.substr(look.rfind(' ') + 1));
            EXPECT_TRUE(opacity == 0.0f || opacity == 1.0f) << look;
        }
    }

    T* m_Puzzle = nullptr;
};

} // namespace game::test
