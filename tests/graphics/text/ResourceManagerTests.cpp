/*
 * Checks the order in which a walk over declaration groups visits them, how it counts them and
 * which resource an id ends up with. CTestManager records each load and reload in a list and
 * reports failure for the file named broken. Both tests feed it the same small tree, in which a is
 * declared twice, and compare the lists with the entries that remain.
 */
#include "core/decl/ResourceDeclarations.h"
#include "graphics/text/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The walk over a declaration tree that loads resources by id.
namespace kt::core {
namespace {

struct SResource {
    std::string Id;
    int Loads = 0;
};

// Loads every declaration whose file is not "broken", and records the order.
class CTestManager : public CResourceManager<SResource, FontDeclaration> {
public:
    bool LoadResource(const FontDeclaration& declaration, SResource& resource) override
    {
        Order.push_back(declaration.id.GetText());
        resource.Id = declaration.file;
        ++resource.Loads;
        return declaration.file != "broken";
    }
    bool ReloadResource(const FontDeclaration& declaration, SResource& resource) override
    {
        Reloaded.push_back(declaration.id.GetText());
        // Reloading goes through LoadResource, so it adds to Order and raises Loads too. The
        // result is dropped: a reload counts as done whatever the file.
        LoadResource(declaration, resource);
        return true;
    }
    const SResource* Find(const char* id) const
    {
        const auto found = m_Resources.find(CNameString88(id));
        // Points into m_Resources itself, which lets a test tell a reloaded entry from a new one
        // by its address.
        return found != m_Resources.end() ? &found->second : nullptr;
    }

    std::vector<std::string> Order;
    std::vector<std::string> Reloaded;
};

FontDeclaration Declared(const char* id, const char* file)
{
    FontDeclaration declaration;
    declaration.id = CInternedName(CNameString88(id));
    declaration.file = file;
    return declaration;
}

// root: a, then groups g1 (b, and g2 holding c) and g3 (a again, broken d).
CDeclarationGroup Tree()
{
    CDeclarationGroup root;
    root.GetDeclarations().push_back(Declared("a", "first"));
    CDeclarationGroup& g1 = root.AddGroup();
    g1.GetDeclarations().push_back(Declared("b", "b"));
    g1.AddGroup().GetDeclarations().push_back(Declared("c", "c"));
    CDeclarationGroup& g3 = root.AddGroup();
    g3.GetDeclarations().push_back(Declared("a", "second"));
    g3.GetDeclarations().push_back(Declared("d", "broken"));
    return root;
}

TEST(ResourceManager, ChildGroupsFirstAndLaterIdsReplaceEarlier)
{
    CTestManager manager;
    int count = 0;
    manager.LoadGroup(Tree(), &count);
    // The group inside g1 gives c before g1's own b, g3 follows with a and d, and the root's a
    // closes the walk.
    EXPECT_EQ(manager.Order, (std::vector<std::string>{"c", "b", "a", "d", "a"}));
    EXPECT_EQ(count, 5) << "every declaration counts, loaded or not";
    ASSERT_NE(manager.Find("a"), nullptr);
    EXPECT_EQ(manager.Find("a")->Id, "first") << "the root's own declarations come last";
    EXPECT_EQ(manager.Find("d"), nullptr);
    EXPECT_NE(manager.Find("c"), nullptr);
}

TEST(ResourceManager, PartialLoadReloadsKnownIdsInPlace)
{
    CTestManager manager;
    manager.LoadGroup(Tree());
    const SResource* before = manager.Find("b");
    int count = 0;
    manager.LoadGroupPart(Tree(), true, &count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(manager.Find("b"), before) << "the same object, loaded again";
    EXPECT_EQ(manager.Find("b")->Loads, 2);
    // d is not among these: its first load failed and left no entry, so the second walk does not
    // take it for a known id.
    EXPECT_EQ(manager.Reloaded, (std::vector<std::string>{"c", "b", "a", "a"}));
    EXPECT_EQ(manager.Find("d"), nullptr);
}

} // namespace
} // namespace kt::core
