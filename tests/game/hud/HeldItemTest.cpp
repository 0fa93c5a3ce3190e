#include "tests/game/hud/HudTestSupport.h"

#include "graphics/ScreenFit.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/GroupObject.h"

#include <cstring>

namespace game {
namespace {

using test::HudFixture;

class HeldItemTest : public HudFixture {
protected:
    CCursorItem& Held() { return m_Hud->GetCursorItem(); }
    bool IsHidden(const char* name) { return Object(name)->HasStateFlags(qe::CSceneObject::StateHidden); }
    std::vector<uint8_t> Saved()
    {
        qe::CBinaryWriter writer;
        writer.Allocate(CCursorItem::kStateSize);
        Held().SaveState(writer);
        EXPECT_EQ(writer.GetLength(), CCursorItem::kStateSize);
        return {writer.GetData(), writer.GetData() + writer.GetLength()};
    }
};

TEST_F(HeldItemTest, TakeReleaseAndForget)
{
    Held().TakeObject(Object("img"), true);
    EXPECT_TRUE(IsHidden("img"));
    EXPECT_STREQ(Held().GetItemName(), "s/img");
    Held().Release();
    EXPECT_FALSE(IsHidden("img"));
    EXPECT_TRUE(Held().IsEmpty());
    EXPECT_STREQ(Held().GetItemName(), "");

    Held().TakeObject(Object("img"), true);
    EXPECT_FALSE(Held().Forget(Object("img2")));
    EXPECT_TRUE(Held().Forget(Object("img")));
    EXPECT_TRUE(Held().IsEmpty());
    EXPECT_TRUE(IsHidden("img")); // removed for good: it stays hidden

    // A group is held by its "__inv" picture; taking another lets go of the first.
    Held().TakeObject(Object("img2"), true);
    Held().Take(Group(0), Group(0), false, 0.0f);
    EXPECT_FALSE(IsHidden("img2"));
    EXPECT_EQ(Held().GetPicture(), static_cast<qe::CGroupObject*>(Group(0))->FindChild("__inv"));
}

// Refused pictures change nothing: the old item stays held and the object is not hidden.
TEST_F(HeldItemTest, ARefusedPictureChangesNothing)
{
    const struct {
        const char* what;
        const char* picture;
        const char* logged;
    } cases[] = {
        {"a group without __inv", "bare", "Group 'bare' doesn't contain __inv child."},
        {"an area", "spot", "neither an image nor a clip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Held().TakeObject(Object("img"), false);
        Held().Take(Object("img2"), Object(c.picture), true, 0.0f);
        EXPECT_TRUE(Log.Contains(c.logged));
        EXPECT_EQ(Held().GetObject(), Object("img"));
        EXPECT_FALSE(IsHidden("img2"));
        Held().Release();
    }
}

TEST_F(HeldItemTest, SaveCases)
{
    // Held without hiding: two empty names.
    Held().TakeObject(Object("img"), false);
    std::vector<uint8_t> bytes = Saved();
    const kt::core::CNameString88 empty;
    EXPECT_EQ(std::memcmp(bytes.data(), &empty, 96), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 96, &empty, 96), 0);

    // Hidden at pick-up: both paths; a load brings the object back and holds nothing.
    Held().Take(Group(1), Group(1), true, 0.0f);
    bytes = Saved();
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 8), "s/g1");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 96 + 8), "s/g1/__inv");
    Held().Forget(Group(1));
    ASSERT_TRUE(Group(1)->HasStateFlags(qe::CSceneObject::StateHidden));
    CCursorItem loaded;
    qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(loaded.LoadState(reader, Level()));
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_FALSE(Group(1)->HasStateFlags(qe::CSceneObject::StateHidden));

    // A group's child (a puzzle piece) is saved by the path through its group, and found
    // again by it; the old "<scene>/<name>" of a top-level object still loads.
    qe::CSceneObject* piece = static_cast<qe::CGroupObject*>(Object("part"))->FindChild("part_2");
    Held().TakeObject(piece, true);
    bytes = Saved();
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 8), "s/part/part_2");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 96 + 8), "s/part/part_2");
    Held().Forget(piece);
    qe::CBinaryReader child(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(loaded.LoadState(child, Level()));
    EXPECT_FALSE(piece->HasStateFlags(qe::CSceneObject::StateHidden));
    const kt::core::CNameString88 old("s/img2");
    std::memcpy(bytes.data(), &old, 96);
    std::memcpy(bytes.data() + 96, &old, 96);
    Object("img2")->AddStateFlags(qe::CSceneObject::StateHidden);
    qe::CBinaryReader oldFile(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(loaded.LoadState(oldFile, Level()));
    EXPECT_FALSE(IsHidden("img2"));

    // An object the level lacks fails the load.
    const kt::core::CNameString88 gone("s/gone");
    std::memcpy(bytes.data(), &gone, 96);
    qe::CBinaryReader missing(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(loaded.LoadState(missing, Level()));
}

// Over the bars of a letter-boxed window the picture stays on the picture's edge.
TEST(HeldItemPointerTest, PointerIsKeptInsideTheLetterBox)
{
    const kt::core::CRect viewport(160, 0, 960, 720); // 1280 x 720 showing 4:3
    const kt::core::CVector2 scale(960.0f / 1024, 720.0f / 768);
    const struct {
        kt::core::CPoint window;
        float x, y;
    } cases[] = {
        {{0, 100}, 0.0f, 100 / scale.Y},
        {{1279, 900}, 1024.0f, 768.0f},
        {{640, 360}, 512.0f, 384.0f},
    };
    for (const auto& c : cases) {
        const kt::core::CVector2 point = kt::graphics::WindowToLogicalClamped(c.window, viewport, scale);
        EXPECT_NEAR(point.X, c.x, 0.01f) << c.window.X;
        EXPECT_NEAR(point.Y, c.y, 0.01f) << c.window.Y;
    }
}

} // namespace
} // namespace game
