#include "game/session/ObjectPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

SObjectPicture Piece(const char* path)
{
    SObjectPicture picture;
    picture.Path = path;
    picture.Shown = true;
    picture.X = 100.0f;
    picture.Y = 50.0f;
    return picture;
}

// What the check sees of a scene before a save against after it: what a player
// would see differ is told, with the object; what is not drawn, or only follows
// from other objects, is not.
TEST(ObjectPicturesTest, TellsTheFirstObjectAPlayerWouldSeeDiffer)
{
    struct SCase {
        const char* name;
        std::function<void(SObjectPicture& before, SObjectPicture& after)> change;
        const char* told; // empty: alike
    };
    const int image = 0;
    const SCase cases[] = {
        {"alike", [](SObjectPicture&, SObjectPicture&) {}, ""},
        {"hidden after", [](SObjectPicture&, SObjectPicture& after) { after.Shown = false; },
         "object s/b: shown before, hidden after the save"},
        {"faded out after", [](SObjectPicture&, SObjectPicture& after) { after.Opacity = 0.0f; },
         "object s/b: shown before, hidden after the save"},
        {"half faded after", [](SObjectPicture&, SObjectPicture& after) { after.Opacity = 0.32f; },
         "object s/b: opacity 1.00, after the save 0.32"},
        // No opacity of its own draws as full.
        {"full opacity set", [](SObjectPicture&, SObjectPicture& after) { after.Opacity = 1.0f; }, ""},
        {"another picture", [&image](SObjectPicture&, SObjectPicture& after) { after.Image = &image; },
         "object s/b: another picture after the save"},
        {"playing after", [](SObjectPicture&, SObjectPicture& after) { after.Playing = true; },
         "object s/b: stopped before, playing after the save"},
        {"moved", [](SObjectPicture&, SObjectPicture& after) { after.X = 112.0f; },
         "object s/b: at (100.0, 50.0), after the save at (112.0, 50.0)"},
        {"turned", [](SObjectPicture&, SObjectPicture& after) { after.Angle = 1.57f; },
         "object s/b: turned 0.000, after the save 1.570"},
        // Neither drawn: where it stands or how it looks shows nowhere.
        {"hidden both, moved",
         [](SObjectPicture& before, SObjectPicture& after) {
             before.Shown = after.Shown = false;
             after.X = 0.0f;
         },
         ""},
        {"a group moved with its children",
         [](SObjectPicture& before, SObjectPicture& after) {
             before.Group = after.Group = true;
             after.Y = 0.0f;
         },
         ""},
        {"an area moved",
         [](SObjectPicture& before, SObjectPicture& after) {
             before.Area = after.Area = true;
             after.Y = 0.0f;
         },
         ""},
        // Held on the pointer: let go by the load, so it only has to be drawn
        // again.
        {"held, back in its place",
         [](SObjectPicture& before, SObjectPicture& after) {
             before.Held = true;
             before.Shown = false;
             after.X = 0.0f;
         },
         ""},
        {"held, still hidden",
         [](SObjectPicture& before, SObjectPicture& after) {
             before.Held = true;
             after.Shown = false;
         },
         "object s/b: held on the pointer before the save, hidden after it"},
    };
    for (const SCase& c : cases) {
        std::vector<SObjectPicture> before{Piece("s/a"), Piece("s/b"), Piece("s/c")};
        std::vector<SObjectPicture> after = before;
        c.change(before[1], after[1]);
        // A later difference is never the one told.
        if (*c.told)
            after[2].Shown = false;
        EXPECT_EQ(FirstPictureDifference(before, after), c.told) << c.name;
    }
}

// Every difference is told, in the scene's order, so that one allowed difference hides
// none after it.
TEST(ObjectPicturesTest, TellsEveryObjectThatDiffers)
{
    const std::vector<SObjectPicture> before{Piece("s/a"), Piece("s/b"), Piece("s/c"), Piece("s/d")};
    std::vector<SObjectPicture> after = before;
    after[1].Shown = false;
    after[3].X = 112.0f;
    EXPECT_EQ(PictureDifferences(before, after),
              (std::vector<std::string>{"object s/b: shown before, hidden after the save",
                                        "object s/d: at (100.0, 50.0), after the save at (112.0, 50.0)"}));
    EXPECT_TRUE(PictureDifferences(before, before).empty());
    after[2].Path = "s/x";
    EXPECT_EQ(PictureDifferences(before, after),
              (std::vector<std::string>{"object s/b: shown before, hidden after the save",
                                        "object s/x stands where s/c stood"}));
}

TEST(ObjectPicturesTest, TellsASceneOfOtherObjects)
{
    const std::vector<SObjectPicture> before{Piece("s/a"), Piece("s/b")};
    EXPECT_EQ(FirstPictureDifference(before, {Piece("s/a")}), "the scene holds 1 objects after the save, 2 before");
    EXPECT_EQ(FirstPictureDifference(before, {Piece("s/a"), Piece("s/c")}), "object s/c stands where s/b stood");
}

} // namespace
} // namespace game
