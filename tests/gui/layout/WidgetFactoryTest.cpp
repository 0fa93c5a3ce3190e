/*
 * Exercises the one shared widget factory, which maps a kind name to a creator function and calls
 * that function on Create. A name must be registered before Create can serve it, and the first
 * creator under a name wins. Registrations go into the shared instance, so the kind names used
 * here must not be taken by other tests.
 */
#include "gui/layout/WidgetFactory.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace kt::gui {
namespace {

// Two distinct types let the dynamic_cast checks tell which creator really ran.
class CFirstKind : public CWidget {
public:
    CFirstKind() : CWidget("", 0, 0) {}
};

class CSecondKind : public CWidget {
public:
    CSecondKind() : CWidget("", 0, 0) {}
};

TEST(WidgetFactory, CreatesByExactNameAndKeepsTheFirstCreator)
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    EXPECT_EQ(&factory, &CWidgetFactory::Instance());
    EXPECT_TRUE(factory.Register("first_kind", []() -> CWidget* { return new CFirstKind(); }));
    EXPECT_FALSE(factory.Register("first_kind", []() -> CWidget* { return new CSecondKind(); }));
    EXPECT_TRUE(factory.Register("second_kind", []() -> CWidget* { return new CSecondKind(); }));

    EXPECT_TRUE(factory.IsRegistered("first_kind"));
    // Lookup respects case and needs the whole name, so a prefix does not match.
    EXPECT_FALSE(factory.IsRegistered("First_Kind"));
    EXPECT_FALSE(factory.IsRegistered("first_kin"));

    const CWidgetPtr first(factory.Create("first_kind"));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CFirstKind*>(first.get()), nullptr);
    EXPECT_TRUE(first->GetId().IsEmpty());
    EXPECT_EQ(first->GetLayer(), 0u);
    EXPECT_EQ(first->GetRefCount(), 1u); // the pointer above is its only holder
    // The refusal above was for the name, not the type: the same class is accepted under a name of
    // its own.
    const CWidgetPtr second(factory.Create("second_kind"));
    EXPECT_NE(dynamic_cast<CSecondKind*>(second.get()), nullptr);
}

TEST(WidgetFactory, RefusesUnknownKindsWithALogLine)
{
    core::testing::CLogCapture log;
    EXPECT_EQ(CWidgetFactory::Instance().Create("no_such_widget"), nullptr);
    EXPECT_EQ(log.Count("unknown widget kind \"no_such_widget\""), 1u);
    // A null creator is turned away at registration, so the name stays unknown instead of leading
    // to a call through null.
    EXPECT_FALSE(CWidgetFactory::Instance().Register("null_kind", nullptr));
    EXPECT_FALSE(CWidgetFactory::Instance().IsRegistered("null_kind"));
}

} // namespace
} // namespace kt::gui
