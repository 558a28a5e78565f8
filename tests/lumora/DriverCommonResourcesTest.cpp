/*
 * Exercises the resources a driver shares among its users: append buffers, the pool and rings of
 * process buffers, texture recreation, and the priming of textures with a one-point draw. Process
 * buffers are acquired into a caller's vertex streams and released from them again, with a status
 * telling how the request went. Priming is checked through the recording driver's list of calls
 * and the material it saw at the draw. When priming starts on another thread it goes through the
 * graphics task queue, whose behaviour depends on whether a consumer is registered.
 */
#include "EngineEnvironment.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/scene/Mesh.h"
#include "lumora/video/AppendMeshBuffer.h"
#include "lumora/video/NullDriver.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

// Two attributes of three floats each: in a pooled buffer they interleave to 24 bytes a vertex,
// with the normal at byte 12.
constexpr uint32_t kMask = 1u << EVA_POSITION | 1u << EVA_NORMAL;

class DriverCommonResourcesTest : public lumoratest::EngineTest {
protected:
    DriverCommonResourcesTest() : streams(CVertexStreams::create(kMask)) {
        streams->setStreams(nullptr, 0xFFFFFFFFu, false, false); // the default types and counts
    }

    // The point was drawn with the shared material of the force-commit renderer (pink here: there is
    // no default effects file), in the technique of the texture's type.
    void expectPrimedWithSharedMaterial(uint32_t type) {
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // line.
        CMaterialRendererManager& renderers = driver.getMaterialRendererManager();
        const uint16_t id = renderers.getRendererID("Force Commit Texture");
        ASSERT_NE(id, 0xFFFF);
        ASSERT_TRUE(driver.materialAtDraw);
        EXPECT_EQ(driver.materialAtDraw, renderers.getSharedMaterial(id, false));
        // The texture's type doubles as the technique index, so renumbering the types or
        // reordering the effect's techniques would prime with the wrong one.
        EXPECT_EQ(driver.materialAtDraw->getTechnique(), type);
    }

    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CVertexStreams> streams;
};

TEST_F(DriverCommonResourcesTest, CommonResourcesAreMadeOnceTheDriverCanMakeBuffers) {
    testsupport::RecordingVideoDriver fresh;
    // The recording driver starts with one buffer in its pool, which the tests below count down
    // and up. A plain null driver, checked at the end, has neither a pool nor append buffers.
    EXPECT_EQ(fresh.getPooledProcessBufferCount(), 1u);
    for (uint32_t i = 0; i < IVideoDriver::kAppendBufferCount; ++i) {
        scene::CAppendMeshBuffer* append = fresh.getAppendBuffer(i);
        ASSERT_NE(append, nullptr);
        const SDeviceCreationParameters defaults;
        EXPECT_EQ(append->getVertexCapacity(), defaults.AppendBufferVertexBytes);
        EXPECT_EQ(append->getIndexCapacity(), defaults.AppendBufferIndexBytes);
        EXPECT_EQ(append->getIndexSize(), 2u);
    }
    // An index one past the last append buffer gives null.
    EXPECT_EQ(fresh.getAppendBuffer(IVideoDriver::kAppendBufferCount), nullptr);
    const boost::intrusive_ptr<IVideoDriver> standalone = createNullDriver(nullptr);
    EXPECT_EQ(standalone->getPooledProcessBufferCount(), 0u);
    EXPECT_EQ(standalone->getAppendBuffer(0), nullptr);
}

TEST_F(DriverCommonResourcesTest, DriversWithoutPixelsTakeNoScreenshot) {
    IVideoDriver& recording = driver;
    EXPECT_FALSE(recording.createScreenShot());
    EXPECT_FALSE(createNullDriver(nullptr)->createScreenShot());
}

TEST_F(DriverCommonResourcesTest, APooledBufferIsLentAndComesBack) {
    CProcessBufferRing* ring = nullptr;
    // The end vertex is exclusive: 4 to 14 is 10 vertices, hence 10 * 24 = 240 bytes. Vertices 0
    // to 3 get no room of their own.
    ASSERT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 4, 14, kMask, *streams, ring), EPBS_DONE);
    EXPECT_EQ(driver.getPooledProcessBufferCount(), 0u);
    IBuffer* lent = streams->getStream(EVA_POSITION)->buffer.get();
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->getSize(), 10u * 24u);
    EXPECT_EQ(streams->getStream(EVA_NORMAL)->buffer.get(), lent);
    // Both attributes share one buffer and differ only in offset. The offset stays 12 although the
    // range starts at vertex 4, so the start is not worked into it.
    EXPECT_EQ(streams->getStream(EVA_NORMAL)->offset, 12u);
    EXPECT_EQ(streams->getStream(EVA_NORMAL)->stride, 24);

    // The pool is empty: a second caller gets a new buffer.
    const boost::intrusive_ptr<CVertexStreams> other = CVertexStreams::create(kMask);
    other->setStreams(nullptr, 0xFFFFFFFFu, false, false);
    ASSERT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 0, 2, kMask, *other, ring), EPBS_DONE);
    EXPECT_NE(other->getStream(EVA_POSITION)->buffer.get(), lent);

    // Releasing clears the caller's streams and puts the buffer back in the pool. From here the
    // pool is what keeps the raw pointer lent valid for the check below.
    driver.releaseProcessBuffer(EPBK_POOLED, *streams, kMask, ring);
    EXPECT_EQ(streams->getStream(EVA_POSITION)->buffer, nullptr);
    EXPECT_EQ(driver.getPooledProcessBufferCount(), 1u);
    EXPECT_EQ(lent->getClientData(), nullptr) << "a returned buffer drops its vertices";
    // The pooled kind leaves the ring pointer alone; a ring is made only when the ring kind is
    // asked for.
    EXPECT_EQ(ring, nullptr);
}

TEST_F(DriverCommonResourcesTest, ImpossibleRequestsFailWithoutTakingTheBuffer) {
    CProcessBufferRing* ring = nullptr;
    // An empty range, a reversed range and an empty attribute mask are each refused before a
    // buffer leaves the pool, so the count is still 1 afterwards.
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 5, 5, kMask, *streams, ring), EPBS_FAILED);
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 9, 5, kMask, *streams, ring), EPBS_FAILED);
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 0, 5, 0, *streams, ring), EPBS_FAILED);
    EXPECT_EQ(driver.getPooledProcessBufferCount(), 1u);
    EXPECT_EQ(driver.acquireProcessBuffer(7, 0, 5, kMask, *streams, ring), EPBS_DONE) << "unknown kinds";
}

TEST_F(DriverCommonResourcesTest, TheRingKindTurnsTheCallersRing) {
    CProcessBufferRing* ring = nullptr;
    // The ring is passed by reference: the call creates it and stores it in the caller's pointer,
    // but it has no buffers yet, so the answer is EPBS_EMPTY.
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_RING, 0, 4, kMask, *streams, ring), EPBS_EMPTY);
    ASSERT_NE(ring, nullptr) << "made on first use";
    // Fills the ring with two buffers of 8 vertices each.
    ASSERT_EQ(driver.processBuffer(8, kMask, *streams, ring, EBU_DYNAMIC, 2, false), EPBS_DONE);
    IBuffer* first = ring->getBuffer(0);
    IBuffer* second = ring->getBuffer(1);
    // The ring turns before lending, so this call hands out buffer 1, not buffer 0.
    ASSERT_EQ(driver.acquireProcessBuffer(EPBK_RING, 0, 4, kMask, *streams, ring), EPBS_DONE);
    EXPECT_EQ(streams->getStream(EVA_POSITION)->buffer.get(), second);
    // Nine vertices do not fit a buffer made for 8. The ring does not grow to suit the request;
    // the caller is told instead.
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_RING, 0, 9, kMask, *streams, ring), EPBS_TOO_SMALL);
    // A ring in use cannot also lend a pooled buffer.
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 0, 4, kMask, *streams, ring), EPBS_EMPTY);
    // Release drops the ring's buffers but not the ring itself, which belongs to the caller and
    // has to be deleted below.
    driver.releaseProcessBuffer(EPBK_RING, *streams, kMask, ring);
    EXPECT_EQ(ring->getBufferCount(), 0);
    EXPECT_NE(first, nullptr);
    delete ring;
}

TEST_F(DriverCommonResourcesTest, ARingWithASourceMeshShowsTheMeshBufferFromItsFirstVertex) {
    // Positions (stride 12) and normals (stride 16, offset 4) in two buffers; the buffer's vertices
    // start at 2.
    constexpr uint32_t kBufferFirst = 2;
    // For positions the mesh's first vertex lies at byte 2 * 12 = 24, yet vertex 5 has to read it,
    // so the stream offset must be 24 - 5 * 12 = -36. The check below adds the 60 back in unsigned
    // arithmetic, where the wrapped value comes out at 24 again.
    constexpr uint32_t kRequestedFirst = 5;
    // Both buffers hold exactly 10 vertices: 10 * 12 = 120 bytes of positions, and 4 + 10 * 16 =
    // 164 bytes of normals including the leading offset.
    const boost::intrusive_ptr<IBuffer> positions =
        driver.createBuffer(EBT_VERTEX, EBU_NONE, 120, nullptr, false);
    const boost::intrusive_ptr<IBuffer> normals =
        driver.createBuffer(EBT_VERTEX, EBU_NONE, 164, nullptr, false);
    const boost::intrusive_ptr<CVertexStreams> meshStreams = CVertexStreams::create(kMask);
    SVertexStreamData data[2];
    data[0] = {positions, 0, EVAVT_FLOAT, 3, 12};
    data[1] = {normals, 4, EVAVT_FLOAT, 3, 16};
    meshStreams->setStreamData(data, kMask, false);
    CPrimitiveStream primitives;
    primitives.firstVertex = kBufferFirst;
    primitives.endVertex = 10;
    const boost::intrusive_ptr<scene::CMesh> mesh(new scene::CMesh());
    mesh->addMeshBuffer(new scene::CMeshBuffer(meshStreams, primitives), nullptr, nullptr);

    CProcessBufferRing* ring = driver.createProcessBufferContext();
    // The second argument picks the mesh buffer within the mesh. This mesh has one, so 0 is valid
    // and 1, tried at the end, fails.
    ring->setSourceMesh(mesh.get(), 0);
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 0, 4, kMask, *streams, ring), EPBS_EMPTY)
        << "a ring with a source mesh is in use";
    // The range 5 to 9 asks for 4 vertices, and the mesh buffer has 8, from 2 to 10. No data is
    // copied: the caller's streams point straight at the mesh's own buffers.
    ASSERT_EQ(driver.acquireProcessBuffer(EPBK_RING, kRequestedFirst, 9, kMask, *streams, ring),
              EPBS_FROM_SOURCE_MESH);
    const struct {
        uint32_t attribute;
        IBuffer* buffer;
        uint32_t offset;
        uint32_t stride;
    } expected[] = {{EVA_POSITION, positions.get(), 0, 12}, {EVA_NORMAL, normals.get(), 4, 16}};
    for (const auto& e : expected) {
        const SVertexStream* stream = streams->getStream(e.attribute);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->buffer.get(), e.buffer) << e.attribute;
        EXPECT_EQ(stream->stride, e.stride) << e.attribute;
        // The requested first vertex reads the buffer's first vertex.
        EXPECT_EQ(stream->offset + kRequestedFirst * e.stride, e.offset + kBufferFirst * e.stride)
            << e.attribute;
    }
    // Release only detaches the caller's streams. The mesh's buffers were borrowed, so they must
    // stay attached to the mesh's own streams.
    driver.releaseProcessBuffer(EPBK_RING, *streams, kMask, ring);
    EXPECT_EQ(streams->getStream(EVA_POSITION)->buffer, nullptr);
    EXPECT_EQ(positions->getSize(), 120u) << "the mesh keeps its data";
    EXPECT_EQ(meshStreams->getStream(EVA_POSITION)->buffer, positions);

    ring->setSourceMesh(mesh.get(), 1);
    EXPECT_EQ(driver.acquireProcessBuffer(EPBK_RING, 0, 4, kMask, *streams, ring), EPBS_FAILED)
        << "no such buffer";
    delete ring;
}

TEST_F(DriverCommonResourcesTest, TheProcessBufferUsageFollowsTheStreamOptionAtTheNextScene) {
    CProcessBufferRing* ring = nullptr;
    ASSERT_EQ(driver.acquireProcessBuffer(EPBK_POOLED, 0, 2, kMask, *streams, ring), EPBS_DONE);
    // A counted reference, so the buffer can be watched after it goes back to the pool.
    const boost::intrusive_ptr<IBuffer> lent = streams->getStream(EVA_POSITION)->buffer;
    driver.releaseProcessBuffer(EPBK_POOLED, *streams, kMask, ring);
    EXPECT_EQ(lent->getUsage(), EBU_NONE);
    driver.setOption(EDO_STREAM_PROCESS_BUFFERS, true);
    // Setting the option changes nothing by itself; the pooled buffer takes the new usage when the
    // next scene begins. The same holds for switching it off.
    EXPECT_EQ(lent->getUsage(), EBU_NONE);
    ASSERT_TRUE(driver.beginScene(0));
    EXPECT_EQ(lent->getUsage(), EBU_STREAM);
    driver.setOption(EDO_STREAM_PROCESS_BUFFERS, false);
    driver.beginScene(0);
    EXPECT_EQ(lent->getUsage(), EBU_NONE);
}

TEST_F(DriverCommonResourcesTest, RecreatingATextureValidatesItsNewDescription) {
    const boost::intrusive_ptr<ITexture> texture =
        driver.createTexture("t", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 8, 8, false));
    ASSERT_TRUE(texture);
    testsupport::CapturingLogger log;
    // A zero width is refused before the texture is touched: it logs one message and the old 8
    // pixel width stays. A null texture, tried last, also gives false.
    EXPECT_FALSE(
        driver.recreateTexture(texture, testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 0, 8, false)));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "adding texture t: null dimension not supported (provided: 0x8x1)");
    EXPECT_EQ(texture->getWidth(), 8u);
    EXPECT_TRUE(
        driver.recreateTexture(texture, testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 16, 16, false)));
    EXPECT_EQ(texture->getWidth(), 16u);
    EXPECT_FALSE(
        driver.recreateTexture(nullptr, testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 4, 4, false)));
}

TEST_F(DriverCommonResourcesTest, PrimingIsOnlyForPrimableTexturesAndLeavesTheDriverAsItWas) {
    // The capability for a texture type sits at EVDC_TEXTURE_1D plus the type. It is set first so
    // that creating the shadow texture succeeds and the test reaches the priming rule.
    driver.setCapability(EVDC_TEXTURE_1D + ETT_SHADOW_2D, true);
    const boost::intrusive_ptr<ITexture> plain =
        driver.createTexture("plain", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 8, 8, false));
    const boost::intrusive_ptr<ITexture> shadow = driver.createTexture(
        "shadow", testsupport::describeTexture(ETT_SHADOW_2D, EPF_R8G8B8A8, 8, 8, false));
    ASSERT_TRUE(plain && shadow);
    const boost::intrusive_ptr<CMaterial> material = testsupport::makeNamedMaterial("current");
    driver.setMaterial(material, nullptr);
    // Drops the calls made during setup, so that the list shows only what priming does.
    driver.calls.clear();
    driver.primeTexture(plain);
    EXPECT_TRUE(driver.calls.empty()) << "option off";
    driver.setOption(EDO_BATCHING, true);
    // Batching took the material over; it cannot batch (no shader), so none is current meanwhile.
    EXPECT_EQ(driver.getCurrentMaterial(), nullptr);
    driver.setOption(EDO_PRIME_TEXTURES, true);
    driver.primeTexture(shadow);
    EXPECT_TRUE(driver.calls.empty()) << "shadow textures are not primed";
    // One point with the force-commit material, unbatched; batching and the material come back.
    driver.primeTexture(plain);
    // The pending batch is flushed first, because the point is drawn with batching off. The buffer
    // holds one position, 3 floats or 12 bytes.
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"flushBatch", "createBuffer vertex usage=0 size=12",
                                                      "draw type=0 first=0 count=1"}));
    expectPrimedWithSharedMaterial(ETT_2D);
    EXPECT_TRUE(driver.isOptionOn(EDO_BATCHING));
    EXPECT_EQ(driver.getCurrentMaterial(), nullptr);
}

// The material current before, with the technique it was bound with, is bound back as it was.
TEST_F(DriverCommonResourcesTest, PrimingBindsTheCurrentMaterialBackWithItsTechnique) {
    driver.setCapability(EVDC_TEXTURE_1D + ETT_CUBE_MAP, true);
    const boost::intrusive_ptr<ITexture> cube =
        driver.createTexture("cube", testsupport::describeTexture(ETT_CUBE_MAP, EPF_R8G8B8A8, 8, 8, false));
    ASSERT_TRUE(cube);
    const boost::intrusive_ptr<CMaterial> material = testsupport::makeNamedMaterial("current");
    // Binds technique 1 rather than 0, so that a restore which forgot the technique would show.
    driver.getDrawBatcher().bindMaterial(material, 1, nullptr);
    driver.setOption(EDO_PRIME_TEXTURES, true);
    driver.calls.clear();
    driver.primeTexture(cube);
    // Batching is off in this test, so there is no flushBatch ahead of the draw.
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"createBuffer vertex usage=0 size=12",
                                                      "draw type=0 first=0 count=1"}));
    expectPrimedWithSharedMaterial(ETT_CUBE_MAP);
    EXPECT_EQ(driver.getCurrentMaterial(), material);
    EXPECT_EQ(driver.getDrawBatcher().getCurrentTechnique(), 1);
    // A second priming takes the same shared material, reset to its defaults first.
    driver.calls.clear();
    driver.primeTexture(cube);
    // No createBuffer this time: the point's vertex buffer is kept from the first priming and used
    // again.
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"draw type=0 first=0 count=1"}));
    expectPrimedWithSharedMaterial(ETT_CUBE_MAP);
}

TEST_F(DriverCommonResourcesTest, PrimingOffTheFrameThreadIsQueuedForTheGraphicsThread) {
    const boost::intrusive_ptr<ITexture> texture =
        driver.createTexture("t", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 8, 8, false));
    driver.setOption(EDO_PRIME_TEXTURES | EDO_BATCHING, true);
    // While this handler lives the graphics kind has a consumer, so pushed tasks wait in the
    // queue. Without it the task would run at once on the loading thread and nothing would be
    // drawn.
    const twf::TaskHandler<CPU_GRAPHICS_TASK> frameThread; // what a device runs each frame
    twf::TaskManager<CPU_GRAPHICS_TASK>& graphics = twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance();
    // The task manager is a process-wide singleton, so the test compares against the count it
    // finds instead of assuming an empty queue.
    const int32_t queued = graphics.queuedCount();
    const int32_t references = texture->getReferenceCount();
    std::thread loader([&] { driver.primeTexture(texture); });
    loader.join();
    EXPECT_EQ(graphics.queuedCount(), queued + 1);
    EXPECT_EQ(texture->getReferenceCount(), references + 1) << "the task keeps the texture";
    EXPECT_TRUE(driver.calls.empty()) << "nothing is drawn off the frame thread";
    // This thread plays the frame thread: it runs tasks until none is left. A finished task gives
    // up its reference to the texture, as the next check shows.
    while (twf::consumeSingleTask(graphics)) {
    }
    EXPECT_EQ(texture->getReferenceCount(), references);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"flushBatch", "createBuffer vertex usage=0 size=12",
                                                      "draw type=0 first=0 count=1"}))
        << "primed on the frame thread";
    expectPrimedWithSharedMaterial(ETT_2D);
}

TEST_F(DriverCommonResourcesTest, WithoutAGraphicsThreadGraphicsTasksRunAtOnceWhereTheyArePushed) {
    twf::TaskManager<CPU_GRAPHICS_TASK>& graphics = twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance();
    // The behaviour below holds only with no consumer registered, so a handler left alive
    // elsewhere must stop the test here.
    ASSERT_EQ(graphics.consumerCount(), 0);
    const int32_t queued = graphics.queuedCount();
    std::thread::id ranOn;
    std::thread pusher([&] {
        // With nobody to consume it, a queued task would never run. The push therefore runs it on
        // the pushing thread before returning, which is why the id can be compared on the next
        // line.
        twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(
            twf::makeTask([&ranOn] { ranOn = std::this_thread::get_id(); }, true));
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    });
    pusher.join();
    EXPECT_EQ(graphics.queuedCount(), queued);

    // Priming from a loading thread then does nothing there, and lets the texture go.
    const boost::intrusive_ptr<ITexture> texture =
        driver.createTexture("t", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 8, 8, false));
    driver.setOption(EDO_PRIME_TEXTURES, true);
    const int32_t references = texture->getReferenceCount();
    // The task runs on the loader itself, which is still not the frame thread, so it must end
    // without drawing and without queueing itself again.
    std::thread loader([&] { driver.primeTexture(texture); });
    loader.join();
    EXPECT_EQ(graphics.queuedCount(), queued);
    EXPECT_EQ(texture->getReferenceCount(), references);
    EXPECT_TRUE(driver.calls.empty());

    // A consumer of the kind makes pushes queue again.
    {
        // The inner scope limits the handler's life: leaving it takes the consumer count back to
        // 0.
        const twf::TaskHandler<CPU_GRAPHICS_TASK> frameThread;
        bool ran = false;
        twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(twf::makeTask([&ran] { ran = true; }, true));
        EXPECT_FALSE(ran);
        EXPECT_EQ(graphics.queuedCount(), queued + 1);
        EXPECT_TRUE(twf::consumeSingleTask(graphics));
        EXPECT_TRUE(ran);
    }
    EXPECT_EQ(graphics.consumerCount(), 0);
}

} // namespace
