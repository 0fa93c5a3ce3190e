/*
 * Runs one cloning test for both image and video objects: it fills a source, clones it through the
 * base class pointer, and compares every value it set.
 */
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace qe {
namespace {

// Images and videos clone their placement, colour and base fields the same way.
template <typename TObject>
class PlacedObjectTest : public ::testing::Test {};

using PlacedKinds = ::testing::Types<CImageObject, CVideoObject>;
TYPED_TEST_SUITE(PlacedObjectTest, PlacedKinds);

TYPED_TEST(PlacedObjectTest, AClonePlacesAndColoursLikeItsSource)
{
    TypeParam source(nullptr);
    // These values are exact in binary floating point, so plain equality works, and they differ
    // from each other, so swapped fields would show.
    source.SetPosition(12.5f, -3.0f);
    source.SetSize(64.0f, 48.0f);
    source.SetAngle(0.75f);
    kt::core::CColor colour;
    colour.R = 10;
    colour.A = 128;
    source.SetColor(colour);
    source.SetZ(4.0f);

    const std::unique_ptr<CSceneObject> copy(source.Clone());
    // The cast succeeds only if the clone kept its concrete type; the unique_ptr above still owns
    // it.
    auto* clone = dynamic_cast<TypeParam*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetPosition().X, 12.5f);
    EXPECT_EQ(clone->GetPosition().Y, -3.0f);
    EXPECT_EQ(clone->GetSize().X, 64.0f);
    EXPECT_EQ(clone->GetSize().Y, 48.0f);
    EXPECT_EQ(clone->GetAngle(), 0.75f);
    EXPECT_EQ(clone->GetColor(), colour);
    EXPECT_EQ(clone->GetZ(), 4.0f);

    // The clone is placed on its own.
    clone->SetPosition(0.0f, 0.0f);
    EXPECT_EQ(source.GetPosition().X, 12.5f);
}

} // namespace
} // namespace qe
