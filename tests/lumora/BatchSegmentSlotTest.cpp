/*
 * Checks how draws from several source nodes, compiled into one batch mesh, are told apart by a
 * slot byte in their vertices and by an array parameter indexed with it. A test picks the array
 * size with useShader, builds sources and their draws, compiles them into a batch node and runs
 * one or more frames. The renderer and parameter id set by useShader are used by the draws, so it
 * has to come first. During a frame the driver double copies the world matrix, slot bytes and
 * parameter values of each draw, and the tests compare these with the bytes left in the batch's
 * buffers.
 */
#include "lumora/scene/BatchMeshCompiler.h"
#include "lumora/scene/BatchSceneNode.h"

#include "EngineEnvironment.h"
#include "SceneTestNodes.h"
#include "support/BatchDoubles.h"

#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using scene::CBatchMesh;
using scene::CBatchSceneNode;
using scene::SDrawInfo;

constexpr uint32_t kQuadVertices = 4;
// Differs from the slots 0, 1 and 2 that the tests expect after a frame, so a byte still holding 7
// shows that the batch has not written it.
constexpr uint8_t kCompiledSlot = 7;

// Reads a position and the slot attribute; "placements" is one value per slot.
class SlottedShader : public testsupport::ShaderDouble {
public:
    // The slot count becomes the array size of "placements", which is what makes the batch choose
    // between world-space vertices, single draws and chunks.
    SlottedShader(uint16_t id, IVideoDriver* driver, uint16_t slots)
        : ShaderDouble(id, "slotted", driver,
                       {1,
                        {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                         {"placements", ESPT_BONE_MATRICES, ESPVT_FLOAT4, slots, 0xFFFFFFFFu, 0xFF, 0xFFFF,
                          ESPF_PER_INSTANCE}}}),
          attributes_{{"Vertex", EVA_POSITION, EVAVT_FLOAT, 1, 0, 0xFFFF},
                      {"Slot", EVA_INSTANCE_ID, EVAVT_UBYTE, 1, 1, 0xFFFF}} {
        // Members are initialised after the base class, so the attribute table is handed over
        // here, once its entries exist, and not through the base constructor.
        setVertexAttributes(attributes_, 2, nullptr);
    }

private:
    // Kept as a member so that the pointer passed to setVertexAttributes stays valid as long as
    // the shader lives.
    SShaderVertexAttributeDef attributes_[2];
};

// What each draw saw: the world matrix, the segment slot bytes of the group and the group material's
// placements.
class SlotRecordingDriver : public testsupport::BatchRecordingDriver {
public:
    struct SSeen {
        core::matrix4 world;
        std::vector<uint8_t> slots;
        std::vector<core::vector4df> placements;
    };
    // Gets one entry per draw. frame() empties it together with the base's draws, so the same
    // index in both lists means the same draw.
    std::vector<SSeen> seen;
    uint16_t placementsId = 0xFFFF;
    // Stays 0 until useShader runs, and with 0 no placements are read from the material.
    uint16_t slotCount = 0;

protected:
    void drawImpl(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
                  IDriverData* data, IDriverData** outData) override {
        BatchRecordingDriver::drawImpl(streams, primitives, data, outData);
        // The slot bytes are copied now because the buffer can be rewritten in a later frame, and
        // the world matrix because the next draw may set another.
        SSeen what{getTransform(ETS_WORLD), slotBytes(*streams), {}};
        const CMaterial* material = getCurrentMaterial().get();
        // Reads at most four values: enough for the three segments used here, without copying all
        // 256 entries of the large shader for each draw.
        for (uint16_t i = 0; material && i < slotCount && i < 4; ++i) {
            core::vector4df value;
            material->getParameter(placementsId, i, value);
            what.placements.push_back(value);
        }
        seen.push_back(what);
    }

public:
    // Collects one slot byte per vertex. With the layout built by draw(), vertex 2 is read at byte
    // 12 + 2 * 16 = 44. It is static so that slotsOf can read a buffer outside a draw.
    static std::vector<uint8_t> slotBytes(const CVertexStreams& streams) {
        const SVertexStream* stream = streams.getStream(EVA_INSTANCE_ID);
        std::vector<uint8_t> bytes;
        // A missing stream or buffer gives an empty list, as does a failed map below, so a
        // comparison with filled() fails instead of reading through null.
        if (!stream || !stream->buffer) return bytes;
        IBuffer& buffer = *stream->buffer;
        const auto* mapped = static_cast<const uint8_t*>(buffer.map(EBMA_READ, 0, buffer.getSize(), 0));
        for (uint32_t v = 0; mapped && v < streams.getVertexCount(); ++v)
            bytes.push_back(mapped[stream->offset + v * stream->stride]);
        // A map that returned null has nothing to undo, so unmap is paired with a successful map.
        if (mapped) buffer.unmap();
        return bytes;
    }
};

class BatchSegmentSlotTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver = new SlotRecordingDriver();
        manager = new scene::CSceneManager(driver, nullptr, new scenetest::RecordingCuller());
    }
    // Members would otherwise keep their references until the fixture is destroyed, which happens
    // after TearDown. The node, sources and manager are let go before the driver, and the driver
    // before the base fixture shuts down.
    void TearDown() override {
        batch = nullptr;
        sources.clear();
        manager = nullptr;
        driver = nullptr;
        EngineTest::TearDown();
    }

    // Call this before draw() and compile(): draw() allocates its material from the renderer and
    // writes its value through placementsId, both of which are set here.
    void useShader(uint16_t slots) {
        shader = new SlottedShader(driver->getShaderManager()->getFirstFreeID(), driver.get(), slots);
        driver->getShaderManager()->addShader(shader);
        renderer = testsupport::makeOnePassRenderer(*driver, "slotted", shader);
        driver->placementsId = renderer->getParameterID("placements");
        driver->slotCount = slots;
    }

    // The returned pointer is not counted; it stays valid because the sources list holds a
    // reference until TearDown.
    scene::ISceneNode* source(float x) {
        sources.push_back(new scene::CEmptySceneNode(0));
        sources.back()->setPosition(core::vector3df(x, 0, 0));
        // draw() copies the absolute transformation straight away, so it must be brought up to
        // date here and not left to the next animate.
        sources.back()->refreshAbsolutePosition(false);
        return sources.back().get();
    }

    // One quad of the node; its vertices sit at x = 1 .. 4 in object space and carry slot 7.
    SDrawInfo draw(scene::ISceneNode* node, float placement, int32_t layer) {
        const uint32_t mask = 1u << EVA_POSITION | 1u << EVA_INSTANCE_ID;
        // Three floats fill bytes 0 to 11, the slot is byte 12, and bytes 13 to 15 are padding.
        constexpr uint32_t kVertexSize = 16;
        SDrawInfo record;
        record.node = node;
        record.material = CMaterial::allocate(renderer, "m", 0);
        // Each source material carries its value in element 0, whatever slot its segment gets
        // later. In a chunk, the batch has to move it: the third source's value ends up in element
        // 2.
        record.material->setParameter(driver->placementsId, 0, core::vector4df(placement, 0, 0, 1));
        record.technique = 0;
        record.setVertexStreams(CVertexStreams::create(mask));
        boost::intrusive_ptr<IBuffer> buffer =
            driver->createBuffer(EBT_VERTEX, EBU_NONE, kQuadVertices * kVertexSize, nullptr, false);
        // The trailing parentheses zero the block, so the padding bytes have a defined value.
        auto* bytes = new uint8_t[kQuadVertices * kVertexSize]();
        for (uint32_t v = 0; v < kQuadVertices; ++v) {
            const float position[3] = {float(v + 1), 0, 0};
            std::memcpy(bytes + v * kVertexSize, position, sizeof(position));
            bytes[v * kVertexSize + 12] = kCompiledSlot;
        }
        // The third argument passes ownership of the block to the buffer, which is why it is not
        // deleted here.
        buffer->resetClientData(kQuadVertices * kVertexSize, bytes, true, false);
        SVertexStream* position = record.vertexStreams->getStream(EVA_POSITION);
        position->buffer = buffer;
        position->valueType = EVAVT_FLOAT;
        position->componentCount = 3;
        position->stride = kVertexSize;
        SVertexStream* slot = record.vertexStreams->getStream(EVA_INSTANCE_ID);
        // Both attributes live in one interleaved buffer and differ in offset, type and component
        // count, while the stride is the same.
        slot->buffer = buffer;
        slot->offset = 12;
        slot->valueType = EVAVT_UBYTE;
        slot->componentCount = 1;
        slot->stride = kVertexSize;
        record.vertexStreams->updateFlags(false);
        record.vertexStreams->setVertexCount(kQuadVertices);
        // Built from the streams, so it comes after their formats have been filled in.
        record.attributeTable = CVertexAttributeMap::create(record.vertexStreams.get());
        record.setPrimitives(testsupport::makeQuadPrimitives(*driver));
        record.modelMatrix = node->getAbsoluteTransformation();
        record.renderingLayer = layer;
        return record;
    }

    // Sources 0, 1 and 2 drawn in that order (higher layers first).
    void compile(std::vector<SDrawInfo> draws) {
        // Builds the batch from an empty mesh and hangs it under the root node. The list is taken
        // by value so that tests can pass a braced list of draws.
        boost::intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
        batch = new CBatchSceneNode(-1, driver, mesh, EBU_DYNAMIC, 0x8000, true, true);
        scene::SBatchCompilerSettings settings;
        settings.mesh = mesh;
        settings.node = batch.get();
        scene::CBatchMeshCompiler(settings).compile(manager.get(), draws);
        // The groups come into being during the compile, so the node's records for them are sized
        // afterwards.
        batch->sizeGroupRecords();
        manager->getRootSceneNode()->addChild(batch);
    }

    // Runs one full frame for the batch. Slot bytes written by an earlier frame stay in the
    // buffer, which the tests about rewriting rely on.
    void frame() {
        manager->animate(1, true);
        // Drops what earlier frames recorded, so the counts and indices the tests check belong to
        // this frame alone.
        driver->seen.clear();
        driver->draws.clear();
        manager->registerSubtree(batch.get());
        manager->drawRenderLists(driver.get(), true);
    }

    // The slot bytes of a segment's vertices in the group.
    std::vector<uint8_t> slotsOf(uint32_t segment) {
        // The segment's range is half open: endVertex is one past its last vertex. The second quad
        // of a group covers vertices 4 to 7, with firstVertex 4 and endVertex 8.
        const scene::SBatchSegment* found = batch->getBatchMesh()->getSegment(segment);
        const std::vector<uint8_t> all = SlotRecordingDriver::slotBytes(
            *batch->getBatchMesh()->getSegmentMeshBuffer(segment)->getVertexStreams());
        return std::vector<uint8_t>(all.begin() + found->firstVertex, all.begin() + found->endVertex);
    }

    static std::vector<uint8_t> filled(uint8_t value) { return std::vector<uint8_t>(kQuadVertices, value); }

    boost::intrusive_ptr<SlotRecordingDriver> driver;
    boost::intrusive_ptr<scene::CSceneManager> manager;
    boost::intrusive_ptr<IShader> shader;
    CMaterialRenderer* renderer = nullptr;
    // Holds the nodes alive while draw records refer to them by plain pointer.
    std::vector<boost::intrusive_ptr<scene::ISceneNode>> sources;
    boost::intrusive_ptr<CBatchSceneNode> batch;
};

// A material of four slots draws its segments one at a time, each under its source's transformation
// with its own values in slot 0; the vertices stay in object space.
TEST_F(BatchSegmentSlotTest, EachSegmentDrawsAloneUnderItsSourceInItsSlot) {
    useShader(4);
    compile({draw(source(10), 1, 3), draw(source(20), 2, 2), draw(source(30), 3, 1)});
    CBatchMesh& mesh = *batch->getBatchMesh();
    ASSERT_EQ(1u, mesh.getGroupCount());
    // The slot count, 4, appears here as the marker for drawing segment by segment; 0 means that
    // the group is drawn in chunks.
    EXPECT_EQ(4u, mesh.getGroup(0).perSegmentDrawing);
    for (uint32_t s = 0; s < 3; ++s) {
        ASSERT_NE(nullptr, mesh.getSegment(s)->renderable);
        EXPECT_EQ(filled(kCompiledSlot), slotsOf(s)) << "as compiled";
    }
    const auto* positions = static_cast<const float*>(mesh.getGroup(0)
                                                          .meshBuffer->getVertexStreams()
                                                          ->getStream(EVA_POSITION)
                                                          ->buffer->map(EBMA_READ, 0, 4, 0));
    ASSERT_NE(nullptr, positions);
    // The first vertex has x = 1, so world space would give 1 + 10 = 11, as in the one-slot test
    // below.
    EXPECT_EQ(1.0f, positions[0]) << "object space, not moved by the source's 10";
    mesh.getGroup(0).meshBuffer->getVertexStreams()->getStream(EVA_POSITION)->buffer->unmap();

    frame();
    // An assertion, not an expectation, because the loop below indexes the recorded draws.
    ASSERT_EQ(3u, driver->seen.size());
    for (uint32_t s = 0; s < 3; ++s) {
        EXPECT_EQ(6u, driver->draws[s].indexCount);
        // Sources stand at 10, 20 and 30 and were given layers 3, 2 and 1, so draw s must belong
        // to source s.
        EXPECT_EQ(float(10 * (s + 1)), driver->seen[s].world.getTranslation().X);
        EXPECT_EQ(core::vector4df(float(s + 1), 0, 0, 1), driver->seen[s].placements[0]);
        EXPECT_EQ(filled(0), slotsOf(s)) << "every segment is first in its chunk";
    }
}

// With 256 slots the low byte is 0: the whole list is one chunk, numbered in drawing order.
TEST_F(BatchSegmentSlotTest, OneChunkNumbersItsSegmentsInTheSlotStream) {
    useShader(256);
    compile({draw(source(10), 1, 3), draw(source(20), 2, 2), draw(source(30), 3, 1)});
    EXPECT_EQ(0u, batch->getBatchMesh()->getGroup(0).perSegmentDrawing);
    frame();
    ASSERT_EQ(1u, driver->seen.size()) << "one draw for the chunk";
    // Three quads of six indices each go out in a single draw.
    EXPECT_EQ(18u, driver->draws[0].indexCount);
    std::vector<uint8_t> expected;
    for (uint8_t s = 0; s < 3; ++s) {
        EXPECT_EQ(filled(s), slotsOf(s));
        EXPECT_EQ(core::vector4df(float(s + 1), 0, 0, 1), driver->seen[0].placements[s]);
        // Builds the stream 0 0 0 0 1 1 1 1 2 2 2 2, four equal bytes per quad.
        expected.insert(expected.end(), kQuadVertices, s);
    }
    EXPECT_EQ(expected, driver->seen[0].slots) << "the stream drawn holds every segment's slot";
    EXPECT_EQ(30.0f, driver->seen[0].world.getTranslation().X) << "the last source's placement stays";
}

// A slot is written only when the segment's value changes.
TEST_F(BatchSegmentSlotTest, TheSlotIsWrittenOnlyWhenItsValueChanges) {
    useShader(256);
    compile({draw(source(10), 1, 3), draw(source(20), 2, 2)});
    frame();
    EXPECT_EQ(filled(1), slotsOf(1));
    // Marks the group's bytes: an unchanged value leaves them alone, a new one overwrites them.
    const scene::SBatchSegment& second = *batch->getBatchMesh()->getSegment(1);
    const SVertexStream& stream =
        *batch->getBatchMesh()->getSegmentMeshBuffer(1)->getVertexStreams()->getStream(EVA_INSTANCE_ID);
    auto mark = [&](uint8_t value) {
        auto* bytes = static_cast<uint8_t*>(stream.buffer->map(EBMA_WRITE, 0, stream.buffer->getSize(), 0));
        // Changes the byte of the segment's first vertex alone, which is the one compared below.
        bytes[stream.offset + second.firstVertex * stream.stride] = value;
        stream.buffer->unmap();
    };
    // 99 is a value that no slot takes here, so its survival proves that the second frame wrote
    // nothing.
    mark(99);
    frame();
    EXPECT_EQ(99, slotsOf(1)[0]) << "same slot as last frame: not written again";
    // With segment 0 hidden, segment 1 comes first in the chunk and its slot drops from 1 to 0,
    // which forces a write.
    batch->getBatchMesh()->setSegmentVisible(0, false);
    frame();
    EXPECT_EQ(filled(0), slotsOf(1)) << "moved to slot 0";
}

// Two segments of one source: each keeps the value it was written with, so a segment that moves to
// the slot its sibling held last is written too.
TEST_F(BatchSegmentSlotTest, ASegmentMovingToItsSiblingsLastSlotIsWritten) {
    useShader(256);
    scene::ISceneNode* shared = source(20);
    compile({draw(source(10), 1, 3), draw(shared, 2, 2), draw(shared, 3, 1)});
    // The case needs both segments to share one renderable: a slot remembered there would be
    // overwritten by whichever sibling was drawn last.
    ASSERT_EQ(batch->getBatchMesh()->getSegment(1)->renderable,
              batch->getBatchMesh()->getSegment(2)->renderable);
    batch->getBatchMesh()->setSegmentVisible(0, false);
    frame(); // the shared source's segments take slots 0 and 1
    EXPECT_EQ(filled(0), slotsOf(1));
    EXPECT_EQ(filled(1), slotsOf(2));
    // Segment 1 now goes from slot 0 to slot 1, the value segment 2 wrote last. Compared with a
    // value shared by the siblings, it would look unchanged and its vertices would keep 0.
    batch->getBatchMesh()->setSegmentVisible(0, true);
    frame(); // now 1 and 2
    EXPECT_EQ(filled(0), slotsOf(0));
    EXPECT_EQ(filled(1), slotsOf(1));
    EXPECT_EQ(filled(2), slotsOf(2));
}

// Below two slots the vertices go into world space and no renderable is made.
TEST_F(BatchSegmentSlotTest, OneSlotWritesWorldSpaceVertices) {
    useShader(1);
    compile({draw(source(10), 1, 3)});
    EXPECT_EQ(nullptr, batch->getBatchMesh()->getSegment(0)->renderable);
    const auto* positions = static_cast<const float*>(batch->getBatchMesh()
                                                          ->getGroup(0)
                                                          .meshBuffer->getVertexStreams()
                                                          ->getStream(EVA_POSITION)
                                                          ->buffer->map(EBMA_READ, 0, 4, 0));
    ASSERT_NE(nullptr, positions);
    // The vertex at x = 1 has been moved by the source's 10 during the compile.
    EXPECT_EQ(11.0f, positions[0]);
    batch->getBatchMesh()
        ->getGroup(0)
        .meshBuffer->getVertexStreams()
        ->getStream(EVA_POSITION)
        ->buffer->unmap();
}

} // namespace
