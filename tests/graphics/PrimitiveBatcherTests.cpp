/*
 * Checks how the batcher gathers vertices and when it turns them into draw calls, using the null
 * device's record of draws and its counters. Setters note the wanted state; the next vertices
 * added compare it with the state of those waiting, and a difference sends the waiting ones first.
 * A full array, Flush and the end of the frame also send them. The fixture leaves each test inside
 * an open scene, with the counters cleared.
 */
#include "GraphicsTestSupport.h"

#include "graphics/PrimitiveBatcher.h"

#include <vector>

namespace kt::graphics {
namespace {

namespace gpu = platform::gpu;

// A batcher on the null device, inside a scene.
class BatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDirect3DDevice& holder = CDirect3DDevice::Instance();
        holder.SetBackend(gpu::EBackend::Null);
        ASSERT_TRUE(holder.CreateOrReset(nullptr, 1024, 768, false));
        // The cast holds because the null backend was chosen before the device was created.
        Device = static_cast<gpu::CNullDevice*>(holder.GetDevice());
        ASSERT_TRUE(Batcher.SetDefaultRenderStates());
        ASSERT_TRUE(Batcher.BeginScene());
        // Recording and counters start after the scene has begun, so the set-up's own calls, such
        // as the first clear, do not appear in the numbers tested.
        Device->SetRecording(true);
        Device->ClearStats();
    }
    void TearDown() override
    {
        // The batcher is a member and outlives TearDown, so it has to let go of its device objects
        // before the device itself is released.
        Batcher.ReleaseDeviceObjects();
        test::ReleaseGraphics();
    }
    static std::vector<CVertex> Vertices(int count)
    {
        std::vector<CVertex> vertices(static_cast<size_t>(count));
        // X carries the index, so the vertices of a batch differ from one another.
        for (int i = 0; i < count; ++i)
            vertices[i].X = static_cast<float>(i);
        return vertices;
    }
    std::shared_ptr<gpu::CTexture> MakeTexture()
    {
        std::shared_ptr<gpu::CTexture> texture;
        Device->CreateTexture(4, 4, 1, 0, gpu::EFormat::A8R8G8B8, gpu::EPool::Managed, texture);
        return texture;
    }

    gpu::CNullDevice* Device = nullptr;
    CPrimitiveBatcher Batcher;
};

TEST_F(BatcherTest, FullArraySendsWholePrimitivesAndKeepsTheRest)
{
    struct SCase {
        const char* Name;
        EPrimitiveType Type;
        int Waiting;
        int Added;
        std::vector<uint32_t> DrawnAtOnce; // vertices of each draw call during Add
        int LeftWaiting;
    };
    // The array holds 6000 vertices and is sent when more arrive, not when it is just full. With
    // 3000 waiting, 3000 of the 3002 fill it, 6000 are drawn and 2 wait. With 5998 waiting there
    // is room for 2, which is no triangle, so the 1999 whole triangles waiting (5997 vertices) are
    // drawn and the 3 new vertices start the next batch. Lines work alike in pairs: 5999 waiting
    // give 2999 lines, 5998 vertices, and the 4 new ones wait.
    const SCase cases[] = {
        {"6001 triangle vertices", EPrimitiveType::TriangleList, 0, 6001, {6000}, 1},
        {"3000 waiting, 3002 added", EPrimitiveType::TriangleList, 3000, 3002, {6000}, 2},
        {"room of 2 is no triangle", EPrimitiveType::TriangleList, 5998, 3, {5997}, 3},
        {"lines fill to an even count", EPrimitiveType::LineList, 5999, 4, {5998}, 4},
        {"exactly full", EPrimitiveType::TriangleList, 3000, 3000, {}, 6000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Waiting > 0)
            Batcher.AddPrimitives(c.Type, Vertices(c.Waiting).data(), c.Waiting);
        // Forgets the draws made so far, including the last case's final Flush, so that only those
        // of the Add under test are counted.
        Device->ClearDraws();
        const std::vector<CVertex> added = Vertices(c.Added);
        Batcher.AddPrimitives(c.Type, added.data(), c.Added);
        ASSERT_EQ(Device->GetDraws().size(), c.DrawnAtOnce.size());
        for (size_t i = 0; i < c.DrawnAtOnce.size(); ++i)
            EXPECT_EQ(Device->GetDraws()[i].Vertices.size(), c.DrawnAtOnce[i]);
        EXPECT_EQ(Batcher.GetVertexCount(), c.LeftWaiting);
        // Flush empties the array even when the vertices left, such as the 1 or 2 of the first
        // cases, make no whole triangle.
        Batcher.Flush();
        EXPECT_EQ(Batcher.GetVertexCount(), 0);
    }
}

TEST_F(BatcherTest, SameStateSharesOneDrawCall)
{
    const auto texture = MakeTexture();
    const std::vector<CVertex> quad = Vertices(6);
    Batcher.SetTexture(0, texture);
    // Setting the same texture and blend mode again must not break the batch: 10 quads of 6
    // vertices become one draw of 60.
    for (int i = 0; i < 10; ++i) {
        Batcher.SetTexture(0, texture);
        Batcher.SetBlendMode(BlendNormal);
        Batcher.AddPrimitives(EPrimitiveType::TriangleList, quad.data(), 6);
    }
    Batcher.Flush();
    ASSERT_EQ(Device->GetDraws().size(), 1u);
    EXPECT_EQ(Device->GetDraws()[0].Vertices.size(), 60u);
    EXPECT_EQ(Device->GetDraws()[0].Texture, texture.get());
}

TEST_F(BatcherTest, ChangesOfStateOrPrimitiveTypeFlush)
{
    const auto texture = MakeTexture();
    const std::vector<CVertex> six = Vertices(6);
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, six.data(), 6);
    Batcher.AddPrimitives(EPrimitiveType::LineList, six.data(), 2); // type change, same state
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, six.data(), 3);
    Batcher.SetTexture(0, texture);
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, six.data(), 3);
    Batcher.SetBlendMode(BlendAdditive);
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, six.data(), 3);
    // A setter that ends where it started changes nothing.
    Batcher.SetBlendMode(BlendNone);
    // Nothing is added between the two calls, so the mode is back at additive when the next
    // vertices are compared. A setter that flushed at once would split the last 6 vertices into
    // two draws.
    Batcher.SetBlendMode(BlendAdditive);
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, six.data(), 3);
    Batcher.Flush();

    const auto& draws = Device->GetDraws();
    // The draws are 6 triangle vertices, 2 line vertices, 3 without a texture, 3 with it, and 3 +
    // 3 additive ones joined. Each carries the state its vertices were added under: draw 2 has no
    // texture although one was set before it was sent, and draw 3 still has the default blend
    // factors.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].Type, EPrimitiveType::TriangleList);
    EXPECT_EQ(draws[1].Type, EPrimitiveType::LineList);
    EXPECT_EQ(draws[2].Texture, nullptr);
    EXPECT_EQ(draws[3].Texture, texture.get());
    EXPECT_EQ(draws[3].DestBlend, gpu::BlendInvSrcAlpha);
    EXPECT_EQ(draws[4].SrcBlend, gpu::BlendSrcAlpha);
    EXPECT_EQ(draws[4].DestBlend, gpu::BlendOne);
    EXPECT_EQ(draws[4].Vertices.size(), 6u);
}

TEST_F(BatcherTest, BlendModesMapToFactors)
{
    const std::vector<CVertex> three = Vertices(3);
    // Each new mode sends the triangle of the mode before it, so only the last one needs the Flush
    // after the loop.
    for (EBlendMode mode : {BlendNone, BlendNormal, BlendAdditive}) {
        Batcher.SetBlendMode(mode);
        Batcher.AddPrimitives(EPrimitiveType::TriangleList, three.data(), 3);
    }
    Batcher.Flush();
    const auto& draws = Device->GetDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].SrcBlend, gpu::BlendOne);
    EXPECT_EQ(draws[0].DestBlend, gpu::BlendZero);
    EXPECT_EQ(draws[1].SrcBlend, gpu::BlendSrcAlpha);
    EXPECT_EQ(draws[1].DestBlend, gpu::BlendInvSrcAlpha);
    EXPECT_EQ(draws[2].SrcBlend, gpu::BlendSrcAlpha);
    EXPECT_EQ(draws[2].DestBlend, gpu::BlendOne);
}

TEST_F(BatcherTest, FrameEndsWithNothingWaitingAndNoTextureWanted)
{
    const auto texture = MakeTexture();
    Batcher.SetTexture(0, texture);
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, Vertices(3).data(), 3);
    // No Flush comes before this call, so the one draw counted is the batcher sending its waiting
    // vertices ahead of the present.
    ASSERT_TRUE(Batcher.EndSceneAndPresent());
    EXPECT_EQ(Batcher.GetVertexCount(), 0);
    EXPECT_EQ(Device->GetStats().DrawCalls, 1u);
    EXPECT_EQ(Device->GetStats().Presents, 1u);

    // The next scene starts unbound and with a cleared target.
    ASSERT_TRUE(Batcher.BeginScene());
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, Vertices(3).data(), 3);
    Batcher.Flush();
    EXPECT_EQ(Device->GetDraws().back().Texture, nullptr);
    EXPECT_EQ(Device->GetStats().Clears, 1u);
}

TEST_F(BatcherTest, EventQueryThatCannotBeMadeIsNotTriedAgain)
{
    Device->SetQueriesSupported(false);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(Batcher.EndSceneAndPresent());
        ASSERT_TRUE(Batcher.BeginScene());
    }
    // One attempt in three frames: the failure is remembered, and frames are still presented
    // without a query. The counter includes the attempt that failed.
    EXPECT_EQ(Device->GetStats().Queries, 1u);
    EXPECT_EQ(Device->GetStats().Presents, 3u);
}

TEST_F(BatcherTest, EveryFrameWaitsForItsQuery)
{
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(Batcher.EndSceneAndPresent());
        ASSERT_TRUE(Batcher.BeginScene());
    }
    // With queries supported the count rises once a frame, against the single failed attempt of
    // the test before.
    EXPECT_EQ(Device->GetStats().Queries, 3u);
}

TEST_F(BatcherTest, RenderTargetTextureIsDrawnIntoThenTheBackBufferAgain)
{
    std::shared_ptr<gpu::CTexture> target;
    ASSERT_FALSE(gpu::Failed(
        Device->CreateTexture(64, 64, 1, gpu::UsageRenderTarget, gpu::EFormat::A8R8G8B8, gpu::EPool::Default, target)));
    const std::vector<CVertex> three = Vertices(3);
    Batcher.SetRenderTarget(target);
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, three.data(), 3);
    // Null stands for the back buffer. The change of target splits the batch like any other change
    // of state, so the first triangle stays with the texture it was meant for.
    Batcher.SetRenderTarget(nullptr);
    Batcher.AddPrimitives(EPrimitiveType::TriangleList, three.data(), 3);
    Batcher.Flush();
    const auto& draws = Device->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].Target, target.get());
    EXPECT_EQ(draws[1].Target, nullptr);
}

TEST_F(BatcherTest, RefusesVerticesThatDoNotFit)
{
    const std::vector<CVertex> three = Vertices(3);
    // The fifth argument is the size of one vertex in bytes. At 200000 bytes each, 3 vertices
    // would need 600000. Refused vertices leave the count at 0, so nothing of them waits for a
    // later draw.
    Batcher.Add(EPrimitiveType::TriangleList, three.data(), 3, VertexFormat, 16);      // shorter than a vertex
    Batcher.Add(EPrimitiveType::TriangleList, three.data(), 3, VertexFormat, 200000);  // longer than the array
    Batcher.Add(static_cast<EPrimitiveType>(9), three.data(), 3, VertexFormat, 32);    // no such type
    EXPECT_EQ(Batcher.GetVertexCount(), 0);
}

// Display modes come smallest first; the screen-mode switch takes the last one as its
// fallback, so an empty list is never handed out.
TEST(DisplayModesTest, ListedOrDesktopSize)
{
    CDirect3DDevice& holder = CDirect3DDevice::Instance();
    holder.SetBackend(gpu::EBackend::Null);
    // The adapter can be asked for its modes before a device exists, so this test creates none. It
    // has no fixture and must release the graphics itself at the end.
    auto* adapter = static_cast<gpu::CNullGpu*>(holder.GetDirect3D());
    CPrimitiveBatcher batcher;
    std::vector<CDisplayMode> modes;

    ASSERT_TRUE(batcher.EnumerateDisplayModes(modes));
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].Width, 800);
    EXPECT_EQ(modes[1].Height, 768);
    EXPECT_EQ(modes[1].Enabled, 1);

    adapter->SetDisplayModes({});
    // The same vector is passed each time, and its size falls from 2 to 1, so the old entries are
    // replaced and not added to. With no modes listed, the desktop size is the one entry; with no
    // desktop size either, the call fails and leaves the list empty.
    ASSERT_TRUE(batcher.EnumerateDisplayModes(modes));
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].Width, 1280);
    EXPECT_EQ(modes[0].Height, 1024);

    adapter->SetDesktopMode({});
    EXPECT_FALSE(batcher.EnumerateDisplayModes(modes));
    EXPECT_TRUE(modes.empty());
    test::ReleaseGraphics();
}

} // namespace
} // namespace kt::graphics
