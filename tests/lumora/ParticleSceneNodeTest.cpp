/*
 * Tests particle nodes from the database record to the render lists without a GPU: a recording
 * driver and client-memory buffers let index and vertex data be mapped and compared. Separate
 * fixtures cover the shared index buffers and quad templates, the renderers' fill step, whole
 * scenes and lone force nodes. The scene tests describe an emitter, turn it into a scene with
 * build(), fetch the node with particlesOf() and check its system, often after bindAnimations and
 * a time step. Templates and index buffers are shared statically, so the fixtures that create them
 * also release them.
 */
#include "EngineEnvironment.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/animation/AnimationLibraryRecords.h"
#include "lumora/collada/AnimationBlock.h"
#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/ForceSceneNode.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/ps/ParticleRenderers.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/io/CAttributes.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/VertexAttributeCursor.h"
#include "lumora/video/ScopedBufferMapping.h"
#include "support/AnimationSegmentWriter.h"
#include "support/CapturingLogger.h"
#include "support/ClientMemoryBuffer.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"
#include "support/SandboxModelDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::instrecord;
using lumoratest::instanceOf;
using lumoratest::loadImageInMemory;
using lumoratest::sceneNode;

// Vertex attribute masks: bits 0, 1 and 17, and in the second also bit 16. Quad templates are
// shared by mask, so these two get separate ones.
constexpr uint32_t kBillboardMask = 0x20003;
constexpr uint32_t kNormalBillboardMask = 0x30003;

// Copies the indices out because the mapping ends with this function. If the buffer cannot be
// mapped, the result has the right length but holds zeros, so a comparison of the contents fails.
std::vector<uint16_t> indicesOf(video::IBuffer& buffer) {
    const video::CScopedBufferMapping mapping(&buffer, 0, video::EBMA_READ);
    std::vector<uint16_t> indices(buffer.getSize() / sizeof(uint16_t));
    if (mapping.data()) std::memcpy(indices.data(), mapping.data(), indices.size() * sizeof(uint16_t));
    return indices;
}

// Float fields travel through the records as raw 32-bit words, so the bit pattern is copied and
// the value is not converted: 1.0f becomes 0x3F800000, not 1.
uint32_t bits(float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

class ParticleRenderBuffersTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the buffers made through
    // driver are released while it still exists.
    ~ParticleRenderBuffersTest() override { IParticleSystemSceneNode::releaseSharedRenderData(); }

    testsupport::RecordingVideoDriver driver;
};

TEST_F(ParticleRenderBuffersTest, QuadTemplatesAreSharedPerMask) {
    const auto first = IParticleSystemSceneNode::getQuadTemplate(&driver, kBillboardMask);
    const auto second = IParticleSystemSceneNode::getQuadTemplate(&driver, kNormalBillboardMask);
    EXPECT_NE(first, second);
    // Asking again for a known mask returns the same object and adds no entry: three requests
    // leave two templates.
    EXPECT_EQ(IParticleSystemSceneNode::getQuadTemplate(&driver, kBillboardMask), first);
    EXPECT_EQ(IParticleSystemSceneNode::getQuadTemplateCount(), 2u);
    ASSERT_TRUE(second && second->getVertexStreams());
    EXPECT_EQ(second->getVertexStreams()->getVertexCount(), 4u);
    EXPECT_EQ(second->getPrimitiveStream().indexCount, 6u);
    EXPECT_EQ(indicesOf(*second->getPrimitiveStream().indexBuffer),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // The normals below are read through this mapping of the texture coordinates' buffer, which
    // works because the template keeps both attributes in one buffer.
    const video::CScopedBufferMapping mapping(
        second->getVertexStreams()->getStream(video::EVA_TEXCOORD0)->buffer.get(), 0, video::EBMA_READ);
    const scene::CVertexAttributeCursor texCoords(mapping.data(), *second->getVertexStreams(),
                                                  video::EVA_TEXCOORD0);
    const scene::CVertexAttributeCursor normals(mapping.data(), *second->getVertexStreams(),
                                                video::EVA_NORMAL);
    const float expected[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (uint32_t vertex = 0; vertex < 4; ++vertex) {
        // Starts outside the expected 0 and 1, so a read that writes nothing cannot pass.
        float u = -1;
        float v = -1;
        texCoords.getVector2(vertex, u, v);
        EXPECT_EQ(u, expected[vertex][0]);
        EXPECT_EQ(v, expected[vertex][1]);
        EXPECT_EQ(normals.getVector3(vertex), core::vector3df(0, 0, 1));
    }
    // Releasing empties the registry, and the next request builds a new template instead of
    // returning the old one.
    IParticleSystemSceneNode::releaseSharedRenderData();
    EXPECT_EQ(IParticleSystemSceneNode::getQuadTemplateCount(), 0u);
    EXPECT_NE(IParticleSystemSceneNode::getQuadTemplate(&driver, kBillboardMask), first);
}

TEST_F(ParticleRenderBuffersTest, ClearingTheSceneManagerReleasesTheSharedBuffers) {
    const boost::intrusive_ptr<testsupport::RecordingVideoDriver> owned(
        new testsupport::RecordingVideoDriver());
    const boost::intrusive_ptr<scene::CSceneManager> manager =
        CEngineFactory::getInstance()->createSceneManager(owned, nullptr);
    ASSERT_TRUE(manager);
    IParticleSystemSceneNode::getQuadTemplate(owned.get(), kBillboardMask);
    // The templates belong to the node class, not to a manager, yet clearing the manager has to
    // drop them; otherwise they could outlast the driver that made them.
    manager->clear();
    EXPECT_EQ(IParticleSystemSceneNode::getQuadTemplateCount(), 0u);
}

TEST_F(ParticleRenderBuffersTest, TheQuadIndexBufferGrowsInPlace) {
    IParticleSystemSceneNode::getQuadTemplate(&driver, kBillboardMask);
    // A quad takes 6 indices of 2 bytes, so 10 quads take 120 bytes.
    const auto ten = IParticleSystemSceneNode::getQuadIndexBuffer(&driver, 10);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->getSize(), 120u);
    // The indices for 5 quads are the front part of those for 10, so a smaller request is served
    // by the larger buffer and does not shrink it.
    EXPECT_EQ(IParticleSystemSceneNode::getQuadIndexBuffer(&driver, 5), ten);
    EXPECT_EQ(ten->getSize(), 120u);
    // Growing keeps the buffer object, so whoever holds the pointer sees the longer content: 20
    // quads make 120 indices, or 240 bytes.
    EXPECT_EQ(IParticleSystemSceneNode::getQuadIndexBuffer(&driver, 20), ten);
    const std::vector<uint16_t> indices = indicesOf(*ten);
    ASSERT_EQ(indices.size(), 120u);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Quad 19 starts at vertex 76, and its last index is 76 + 3.
    EXPECT_EQ(indices.back(), 79);
}

TEST_F(ParticleRenderBuffersTest, MeshIndicesRepeatShiftedByTheVertexCount) {
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(1);
    streams->setVertexCount(24);
    std::vector<uint16_t> templateIndices(36);
    // 7 and 24 share no factor, so the pattern touches all 24 vertices in scrambled order; a copy
    // that merely counted upwards would not match.
    for (size_t i = 0; i < templateIndices.size(); ++i)
        templateIndices[i] = static_cast<uint16_t>((i * 7) % 24);
    video::CPrimitiveStream primitives;
    primitives.indexBuffer = testsupport::ClientMemoryBuffer::withCopyOf(templateIndices.data(), 72,
                                                                         video::EBT_INDEX, video::EBU_NONE);
    primitives.indexCount = 36;
    primitives.indexType = video::EIT_16BIT;
    const boost::intrusive_ptr<scene::CMeshBuffer> mesh(new scene::CMeshBuffer(streams, primitives));
    const auto buffer = IParticleSystemSceneNode::getMeshIndexBuffer(&driver, 3, mesh);
    ASSERT_TRUE(buffer);
    const std::vector<uint16_t> indices = indicesOf(*buffer);
    ASSERT_EQ(indices.size(), 108u);
    // Copy k adds 24 * k to the template's index. Entry 5 is 35 % 24 = 11, so the three copies
    // hold 11, 35 and 59.
    for (size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(indices[i], templateIndices[i]);
        EXPECT_EQ(indices[36 + i], templateIndices[i] + 24);
        EXPECT_EQ(indices[72 + i], templateIndices[i] + 48);
    }
    // Two copies are the front part of three, so the existing buffer is enough.
    EXPECT_EQ(IParticleSystemSceneNode::getMeshIndexBuffer(&driver, 2, mesh), buffer);
}

TEST_F(ParticleRenderBuffersTest, CountsBeyondSixteenBitIndicesAreClampedAndLogged) {
    testsupport::CapturingLogger logger;
    IParticleSystemSceneNode::getQuadTemplate(&driver, kBillboardMask);
    // 16-bit indices reach 65536 vertices. At 4 to a quad that is 16384 of the 20000 asked for,
    // and the last index is 16383 * 4 + 3 = 65535.
    const auto buffer = IParticleSystemSceneNode::getQuadIndexBuffer(&driver, 20000);
    ASSERT_TRUE(buffer);
    const std::vector<uint16_t> indices = indicesOf(*buffer);
    ASSERT_EQ(indices.size(), 16384u * 6);
    EXPECT_EQ(indices.back(), 65535);
    // Counted before the direct calls below, so whatever those log does not enter into it.
    EXPECT_EQ(logger.entries.size(), 1u);
    // The division rounds down: 2730 particles of 24 vertices use 65520, and one more would need
    // 65544.
    EXPECT_EQ(IParticleSystemSceneNode::clampParticleCount(1 << 30, 24, "x"), 65536 / 24);
    EXPECT_EQ(IParticleSystemSceneNode::clampParticleCount(100, 4, "x"), 100);
}

// A billboard system's particles filled into a four-vertex-per-particle target.
class BillboardFillTest : public ::testing::Test {
protected:
    // The streams are laid out twice: the first call, without a buffer, yields the vertex size
    // needed to allocate 8 vertices, and the second attaches the buffer. Reserving 2 particles
    // keeps the references that add() returns valid when a second one is added; a third would
    // exceed both the reservation and the target.
    BillboardFillTest() : target(video::CVertexStreams::create(kBillboardMask)) {
        const uint16_t size = target->setStreams(nullptr, kBillboardMask, false, false);
        buffer = new testsupport::ClientMemoryBuffer(nullptr, video::EBT_VERTEX, video::EBU_NONE, 0, nullptr,
                                                     false);
        buffer->resetClientData(8 * size, new uint8_t[8 * size](), true, false);
        target->setStreams(buffer, kBillboardMask, false, false);
        system.particles.reserve(2);
    }

    ps::GNPSParticle& add(const core::vector3df& size) {
        system.particles.emplace_back();
        system.particles.back().Size = size;
        return system.particles.back();
    }

    // The target also serves as the source argument. Four vertices are read back for each particle
    // the renderer reports as written, so untouched ones stay out of the result and a wrong count
    // shows as a wrong length.
    std::vector<core::vector3df> fill() {
        renderer.fill(system, *target, *target, nullptr);
        const video::CScopedBufferMapping mapping(buffer.get(), 0, video::EBMA_READ);
        const scene::CVertexAttributeCursor positions(mapping.data(), *target, video::EVA_POSITION);
        std::vector<core::vector3df> out;
        for (int32_t i = 0; i < 4 * renderer.getWrittenParticleCount(); ++i)
            out.push_back(positions.getVector3(static_cast<uint32_t>(i)));
        return out;
    }

    ps::CParticleSystem system;
    ps::CBillboardRenderer renderer;
    boost::intrusive_ptr<video::CVertexStreams> target;
    boost::intrusive_ptr<video::IBuffer> buffer;
};

TEST_F(BillboardFillTest, QuadsFaceTheCamera) {
    add({2, 4, 0});
    // Half of 2 x 4 is 1 and 2. The corners run upper left, lower left, lower right, upper right,
    // the same order as the quad template's texture coordinates.
    EXPECT_EQ(fill(), (std::vector<core::vector3df>{{-1, 2, 0}, {-1, -2, 0}, {1, -2, 0}, {1, 2, 0}}));
}

TEST_F(BillboardFillTest, PivotAndAngleMoveAndTurnTheQuad) {
    add({2, 4, 0});
    // BaseSize equals Size in x and y, so the size ratio is 1 and the pivot is not scaled: 1 in x
    // moves the corners from -1 and 1 to 0 and 2.
    system.particles.details(0).BaseSize.set(2, 4, 1); // the pivot as given
    system.pivot.set(1, 0, 0);
    system.PRotation::beginUpdate();
    EXPECT_EQ(fill(), (std::vector<core::vector3df>{{0, 2, 0}, {0, -2, 0}, {2, -2, 0}, {2, 2, 0}}));
    system.pivot.set(0, 0, 0);
    // beginUpdate is repeated after each change of the pivot, before the next fill.
    system.PRotation::beginUpdate();
    system.particles.back().Angle = 1.5707964f;
    // The quad turns in its own plane although this axis is x: a quarter turn about x would send
    // corner (1, 2, 0) to (1, 0, 2), not to (-2, 1, 0).
    system.particles.details(0).RotationAxis.set(1, 0, 0);
    const std::vector<core::vector3df> turned = fill();
    ASSERT_EQ(turned.size(), 4u);
    // A turned by +90 degrees lies along +y: vertex 3 = a + b = (0, 1, 0) + (-2, 0, 0).
    EXPECT_TRUE(turned[3].equals(core::vector3df(-2, 1, 0), 1e-5f));
}

TEST_F(BillboardFillTest, ATargetSizedForTheParticlesTakesThemAll) {
    add({2, 2, 0});
    add({2, 2, 0}).Position.set(5, 0, 0); // its last vertex ends the buffer
    const std::vector<core::vector3df> written = fill();
    // The second particle fills vertices 4 to 7 of 8, and its upper right corner is (5 + 1, 0 + 1,
    // 0). A room check that is one vertex too strict would drop this particle.
    ASSERT_EQ(written.size(), 8u);
    EXPECT_EQ(written[7], core::vector3df(6, 1, 0));
}

TEST_F(BillboardFillTest, InvisibleParticlesWriteNothing) {
    // A particle with zero alpha is skipped, not written as an empty quad: the second one moves up
    // into the first slot, with its upper left corner at (5 - 1, 1, 0).
    add({2, 2, 0}).Color.a = 0;
    add({2, 2, 0}).Position.set(5, 0, 0);
    const std::vector<core::vector3df> written = fill();
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], core::vector3df(4, 1, 0));
    EXPECT_EQ(renderer.getWrittenParticleCount(), 1);
}

// Streams of the mask over one client-memory buffer of so many vertices, laid out by default.
boost::intrusive_ptr<video::CVertexStreams> clientStreams(uint32_t mask, uint32_t vertices,
                                                          const float* data = nullptr) {
    // The first setStreams call serves to get the vertex size, and the second attaches the buffer.
    // When data is given it must hold vertices * size bytes in that same layout, as the copy
    // checks nothing; without it the vertices start as zeros.
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(mask);
    const uint16_t size = streams->setStreams(nullptr, mask, false, false);
    const boost::intrusive_ptr<video::IBuffer> buffer(
        new testsupport::ClientMemoryBuffer(nullptr, video::EBT_VERTEX, video::EBU_NONE, 0, nullptr, false));
    auto* bytes = new uint8_t[vertices * size]();
    if (data) std::memcpy(bytes, data, vertices * size);
    buffer->resetClientData(vertices * size, bytes, true, false);
    streams->setStreams(buffer, mask, false, false);
    streams->setVertexCount(vertices);
    return streams;
}

TEST(MeshFillTest, EachVisibleParticleGetsAMovedAndTurnedCopy) {
    const uint32_t mask = 1u << video::EVA_POSITION | 1u << video::EVA_NORMAL;
    // Three vertices, each a position followed by the normal (0, 0, 1), in the order the default
    // layout interleaves them.
    const float triangle[] = {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const auto source = clientStreams(mask, 3, triangle);
    // There is room for two copies of three vertices although the system has three particles: the
    // transparent one must take no space.
    const auto target = clientStreams(mask, 6);
    ps::CParticleSystem system;
    system.particles.reserve(3);
    system.particles.resize(3);
    system.particles[0].Position.set(10, 0, 0);
    system.particles[1].Color.a = 0;
    system.particles[2].Position.set(0, 5, 0);
    system.particles[2].Angle = 3.1415927f;
    system.particles.details(2).RotationAxis.set(0, 0, 1);
    ps::CMeshRenderer renderer;
    renderer.fill(system, *source, *target, nullptr);
    EXPECT_EQ(renderer.getWrittenParticleCount(), 2);
    const video::CScopedBufferMapping mapping(target->getStream(video::EVA_POSITION)->buffer.get(), 0,
                                              video::EBMA_READ);
    const scene::CVertexAttributeCursor positions(mapping.data(), *target, video::EVA_POSITION);
    // Particle 0 is not turned, so its copy is the triangle moved by 10 in x: 1 + 10 = 11.
    EXPECT_EQ(positions.getVector3(0), core::vector3df(11, 0, 0));
    EXPECT_EQ(positions.getVector3(1), core::vector3df(10, 1, 0));
    // Half a turn about z: (1, 0, 0) goes to (-1, 0, 0).
    EXPECT_TRUE(positions.getVector3(3).equals(core::vector3df(-1, 5, 0), 1e-5f));
    // (0, 1, 0) turns to (0, -1, 0) and is then moved by 5 in y. Vertices 3 to 5 belong to
    // particle 2, because particle 1 left no gap. The tolerance is for a float pi, which does not
    // give an exact half turn.
    EXPECT_TRUE(positions.getVector3(4).equals(core::vector3df(0, 4, 0), 1e-5f));
}

// Scenes of one emitter instance under a node, with a gravity force node beside it.
class ParticleSceneNodeTest : public lumoratest::EngineTest {
protected:
    // The scenes go first because their nodes may use the shared buffers, and the engine
    // environment is torn down last, after both.
    void TearDown() override {
        roots.clear();
        IParticleSystemSceneNode::releaseSharedRenderData();
        EngineTest::TearDown();
    }

    // Each word is a pair of byte offset in the emitter record and value: 0x10 is the particle
    // maximum, 0x1C the birth rate and 0x24 the life in seconds. At 100 births a second half a
    // second reaches the maximum of 50, and a life of 10 s keeps particles alive through the short
    // steps of the tests.
    static bdae::SEmitterSource emitter(uint8_t kind) {
        bdae::SEmitterSource source;
        source.id = "fx";
        source.name = "Sparks";
        source.kind = kind;
        source.words = {{0x10, 50}, {0x1C, bits(100.0f)}, {0x24, bits(10.0f)}};
        return source;
    }

    // The scene stays alive until the test ends.
    CRootSceneNode& build(const bdae::SEmitterSource& fx, std::vector<bdae::SAnimationSource> animations = {},
                          CColladaFactory* factory = nullptr, uint32_t bufferWord = 0) {
        // The scene has two sibling nodes: one instantiates the emitter and names "holder" as its
        // source of forces, the other is that holder and instantiates the force "#pull". The links
        // are made by string, so an id changed in one place has to change in the other.
        bdae::SDatabaseSource source;
        source.emitters = {fx};
        source.animations = std::move(animations);
        source.streamedAnimations = streamedAnimations;
        source.segments = segments;
        // The animation ends where the last segment does, so segments have to be listed in order
        // of time.
        source.animationEnd = segments.empty() ? 0 : segments.back().end;
        source.effects = {bdae::SEffectSource{"glow", {}}};
        source.materials = {{"spark_material", 0, "", "", {}}};
        source.forces = {pull};
        bdae::SInstanceSource particles = instanceOf(EIK_EMITTER, "#fx");
        particles.forces = {"holder"};
        // This word reaches the factory's particle buffer hooks when the scene is constructed.
        particles.bufferWord = bufferWord;
        particles.materials = {0};
        bdae::SNodeSource node = sceneNode("emitter_node");
        node.instances = {particles};
        bdae::SNodeSource holder = sceneNode("holder");
        holder.instances = {instanceOf(EIK_FORCE, "#pull")};
        source.visualScenes = {{"scene", "Scene", {node, holder}}};
        source.sceneInstances = {instanceOf(kVisualSceneInstance, "#scene")};
        // Tests that need streamed key data set files and create a device first, and the image is
        // then opened by name. The others load the same kind of image straight from memory.
        if (files) {
            files->write("bundle/fx.bdae", bdae::databaseImage(source));
            database = CColladaDatabase("fx.bdae", factory);
        } else {
            database = CColladaDatabase(loadImageInMemory(bdae::databaseImage(source)), factory);
        }
        // A later build replaces database, but the scenes built before it stay in roots.
        roots.push_back(database.constructSceneFromDatabase(&driver, 0));
        return *roots.back();
    }

    // Looks at the first particle system of the scene, and gives null when there is none or it is
    // of another class.
    static CParticleSystemSceneNode* particlesOf(CRootSceneNode& root) {
        if (root.getParticleSystems().empty()) return nullptr;
        return dynamic_cast<CParticleSystemSceneNode*>(root.getParticleSystems().front().get());
    }

    // The three data words are strength, decay and type: the first two as float bits, the type as
    // a plain integer.
    static bdae::SForceSource gravity() {
        bdae::SForceSource source;
        source.id = "pull";
        source.kind = 0;
        source.data = {bits(0.01f), bits(0.5f), 1};
        return source;
    }

    testsupport::RecordingVideoDriver driver;
    CColladaDatabase database;
    std::vector<boost::intrusive_ptr<CRootSceneNode>> roots;
    // The force under the node "holder" that the emitter instance names.
    bdae::SForceSource pull = gravity();
    // The database's animation header word that, when set, keeps the material curves unbound.
    int32_t streamedAnimations = 0;
    // Key data for streamed curves. When empty, the image gets an animation end of 0.
    std::vector<bdae::SSegmentSource> segments;
    // When set, the scene's file is written here and loaded through the device that reads it.
    testsupport::FsSandbox* files = nullptr;

    // A streamed segment over 0 to 1000 ms holding one curve's keys: from `first` to `last`.
    static bdae::SSegmentSource floatCurveSegment(float first, float last) {
        // The block holds two arrays: key times in milliseconds, then one float for each key. The
        // tests expect a straight line between the keys, so from 0 to 2 the value a quarter of the
        // way along is 0.5.
        bdae::SSegmentSource segment;
        segment.end = 1000;
        segment.block =
            testsupport::animationSegmentBlock({testsupport::bytesOf(std::vector<int32_t>{0, 1000}),
                                                testsupport::bytesOf(std::vector<float>{first, last})},
                                               segment.relocationCount);
        return segment;
    }
    // A float curve of the emitter "fx" found by its name.
    static bdae::SAnimationSource floatCurve(const char* id) {
        // Curves made here differ in nothing but their id, so the id alone decides whether one
        // becomes the spin-scale or the update-rate curve. keyStride is the distance in bytes from
        // one key to the next.
        bdae::SAnimationSource curve;
        curve.id = id;
        curve.target = "fx";
        curve.kind = 32;
        curve.valueType = 4;
        curve.keyStride = sizeof(float);
        return curve;
    }
};

TEST_F(ParticleSceneNodeTest, TheEmitterRecordSetsUpTheNodeAndItsSystem) {
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0)));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), 0x67656164u);
    EXPECT_STREQ(node->getUID(), "fx");
    EXPECT_STREQ(node->getName(), "Sparks");
    ps::CParticleSystem* system = node->getParticleSystem();
    ASSERT_NE(system, nullptr);
    // These three values come from the words set in emitter(), which ties the offsets 0x10, 0x1C
    // and 0x24 to their fields.
    EXPECT_EQ(system->maxParticles, 50);
    EXPECT_EQ(system->birthRate, 100.0f);
    EXPECT_EQ(system->life, 10.0f);
    EXPECT_NE(system->renderer, nullptr);
    ASSERT_NE(system->particleGeometry, nullptr);
    EXPECT_EQ(system->particleGeometry->getVertexStreams()->getAttributeMask(), kBillboardMask);
    // The system points at the node's own matrix and does not copy it, so it sees a later move of
    // the node without being told.
    EXPECT_EQ(system->worldMatrix, &node->getAbsoluteTransformation());
}

TEST_F(ParticleSceneNodeTest, KindsChooseTheirGeometry) {
    ps::CParticleSystem* system = particlesOf(build(emitter(3)))->getParticleSystem();
    ASSERT_NE(system->particleGeometry, nullptr);
    EXPECT_EQ(system->particleGeometry->getVertexStreams()->getAttributeMask(), kNormalBillboardMask);
    // Kind 2 gets neither geometry nor a renderer, so code that handles systems of any kind has to
    // accept null for both.
    CParticleSystemSceneNode* nothing = particlesOf(build(emitter(2)));
    EXPECT_EQ(nothing->getParticleSystem()->particleGeometry, nullptr);
    EXPECT_EQ(nothing->getParticleSystem()->renderer, nullptr);
}

// A hostile count asks for gigabytes; drawn or not, a system keeps what 16-bit indices can draw.
TEST_F(ParticleSceneNodeTest, NoKindReservesMoreParticlesThanSixteenBitIndicesDraw) {
    // 2 to the power of 22 is 4194304 particles, far above each limit in the table.
    constexpr uint32_t kAskedFor = 1u << 22;
    testsupport::CapturingLogger logger;
    const struct {
        uint8_t kind;
        uint32_t most;
    } cases[] = {{0, 65536 / 4}, {1, 65536}, {2, 65536}, {7, 65536}};
    for (const auto& each : cases) {
        bdae::SEmitterSource asking = emitter(each.kind);
        // front() is the 0x10 entry that emitter() puts first, so this replaces the maximum and
        // does not add a second one.
        asking.words.front() = {0x10, kAskedFor};
        ps::CParticleSystem* system = particlesOf(build(asking))->getParticleSystem();
        // Kind 0 spends 4 vertices on a particle and is cut to 65536 / 4 = 16384; kinds 1, 2 and 7
        // are cut to 65536, even where nothing is drawn.
        EXPECT_EQ(system->maxParticles, int32_t(each.most)) << "kind " << int(each.kind);
        // Storage is checked beside the count, because lowering maxParticles after reserving would
        // already have taken the memory.
        EXPECT_LE(system->particles.capacity(), size_t(each.most)) << "kind " << int(each.kind);
    }
}

TEST_F(ParticleSceneNodeTest, MissingAndUnresolvedShapeSizesKeepTheDefaults) {
    bdae::SEmitterSource sized = emitter(0);
    // The three values are read in the order depth, width, height.
    sized.shapeSizes = {4, 5, 6};
    ps::CParticleSystem* system = particlesOf(build(sized))->getParticleSystem();
    EXPECT_EQ((std::vector<float>{system->depth, system->width, system->height}),
              (std::vector<float>{4, 5, 6}));

    system = particlesOf(build(emitter(0)))->getParticleSystem();
    EXPECT_EQ((std::vector<float>{system->depth, system->width, system->height}),
              (std::vector<float>{2, 2, 2}));

    // References into nowhere.
    for (uint32_t word : {0x7FFFFFF0u, 0xFFFFFFFFu}) {
        bdae::SEmitterSource dangling = emitter(0);
        // 0x18 holds the reference to the shape sizes. One value points far past the image; the
        // other is the largest a word can hold, where adding to it in 32 bits would wrap round to
        // a small offset.
        dangling.words.push_back({0x18, word});
        system = particlesOf(build(dangling))->getParticleSystem();
        EXPECT_EQ((std::vector<float>{system->depth, system->width, system->height}),
                  (std::vector<float>{2, 2, 2}));
    }
    bdae::SEmitterSource broken = emitter(0);
    broken.words.push_back({0x30, 0x7FFFFFF0u}); // the render description
    broken.render = {};
    // A render description that cannot be found must not stop the system from being built.
    EXPECT_NE(particlesOf(build(broken))->getParticleSystem(), nullptr);
}

// Emitter values that are not finite numbers are refused one by one, each with an error: the
// parameter keeps its default (a NaN life would make the particles immortal).
TEST_F(ParticleSceneNodeTest, NonFiniteEmitterValuesKeepTheDefaults) {
    testsupport::CapturingLogger logger;
    const uint32_t notANumber = bits(std::numeric_limits<float>::quiet_NaN());
    const uint32_t infinite = bits(std::numeric_limits<float>::infinity());
    bdae::SEmitterSource damaged = emitter(0);
    // These replace the usual words: birth rate, life and size get values that are not finite,
    // while the maximum and the speed at 0x5C are ordinary.
    damaged.words = {
        {0x10, 50}, {0x1C, infinite}, {0x24, notANumber}, {0x38, notANumber}, {0x5C, bits(2.0f)}};
    damaged.shapeSizes = {std::numeric_limits<float>::quiet_NaN()};
    ps::CParticleSystem* system = particlesOf(build(damaged))->getParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->birthRate, 1.0f);
    EXPECT_EQ(system->life, 0.0f);
    // The refused word at 0x38 leaves the whole size at its default, not just one component.
    EXPECT_EQ(system->size, core::vector3df(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(system->depth, 2.0f);
    EXPECT_EQ(system->speed, 2.0f); // a finite value beside them is taken
    std::vector<std::string> errors;
    // Messages of other levels are left out, so the test fixes the errors and their order and
    // nothing else that may be logged.
    for (const auto& entry : logger.entries)
        if (entry.level == ELL_ERROR) errors.push_back(entry.text);
    // The last offset, 0x0, counts from the start of the shape sizes, not of the emitter record.
    // The list is in reading order, not sorted by offset.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "emitter Sparks: a value at 0x1C is not a finite number; the default stays",
                          "emitter Sparks: a value at 0x24 is not a finite number; the default stays",
                          "emitter Sparks: a value at 0x38 is not a finite number; the default stays",
                          "emitter Sparks: a value at 0x0 is not a finite number; the default stays"}));
}

TEST_F(ParticleSceneNodeTest, TheRenderDescriptionAlignsTheBillboards) {
    bdae::SEmitterSource aligned = emitter(0);
    // A render value of 2 aligns to velocity and also fixes axis 1, while the value 1 used further
    // down aligns to direction.
    aligned.render = {2};
    ps::CParticleSystem* system = particlesOf(build(aligned))->getParticleSystem();
    EXPECT_EQ(system->alignToVelocity, 1);
    EXPECT_EQ(system->axisFixed[1], 1);
    aligned.render = {1};
    system = particlesOf(build(aligned))->getParticleSystem();
    EXPECT_EQ(system->alignToDirection, 1);
}

TEST_F(ParticleSceneNodeTest, ForceNodesReferencedByTheInstanceActOnTheSystem) {
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0)));
    // The node keeps a list of the force nodes it refers to, and the system has its own list of
    // the forces acting on it. Linking has to fill both, so both sizes are checked.
    ASSERT_EQ(node->getForces().size(), 1u);
    CForceSceneNode* force = node->getForces()[0];
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->getType(), 0x66656164u);
    auto* gravity = dynamic_cast<CGravitySceneNode*>(force);
    ASSERT_NE(gravity, nullptr);
    EXPECT_FLOAT_EQ(gravity->getSettings().strength, 0.01f);
    EXPECT_FLOAT_EQ(gravity->getSettings().decay, 0.5f);
    EXPECT_EQ(gravity->getSettings().type, 1);
    EXPECT_EQ(node->getParticleSystem()->forces.size(), 1u);
    // A force draws nothing, and an empty box keeps it from widening any bounds it is added to.
    EXPECT_TRUE(force->getBoundingBox().isEmpty());
}

// A force node follows the node holding it when absolute, else its own place.
TEST_F(ParticleSceneNodeTest, AbsoluteForceNodesFollowTheNodeHoldingThem) {
    for (uint8_t absolute : {0, 1}) {
        // pull is read inside build(), so the flag has to be set before the call.
        pull.isAbsolute = absolute;
        CForceSceneNode* force = particlesOf(build(emitter(0)))->getForces()[0];
        ASSERT_NE(force, nullptr);
        ASSERT_NE(force->getParent(), nullptr);
        EXPECT_STREQ(force->getParent()->getUID(), "holder");
        // Pointers are compared, not matrix values, because the force has to follow later moves. A
        // force with a parent uses the parent's relative transformation when absolute; one without
        // a parent uses its own, as ForceSceneNodeTest checks.
        EXPECT_EQ(force->getParameters().matrix, absolute ? &force->getParent()->getRelativeTransformation()
                                                          : &force->getAbsoluteTransformation());
    }
}

TEST_F(ParticleSceneNodeTest, AForceNodeRemovedFirstLivesOnInTheSystemsForce) {
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0)));
    CForceSceneNode* force = node->getForces()[0];
    ASSERT_NE(force, nullptr);
    // The count is taken just before the removal and compared by difference, so the test does not
    // depend on how many holders there are. The one that remains is what keeps the raw pointer
    // force usable afterwards.
    const int32_t held = force->getReferenceCount();
    // The holder drops its child: only the system's force keeps the node now.
    scene::ISceneNode* holder = force->getParent();
    ASSERT_NE(holder, nullptr);
    holder->removeAll();
    EXPECT_EQ(force->getReferenceCount(), held - 1);
    EXPECT_GT(force->getReferenceCount(), 0);
    node->bindAnimations(true, ps::SProcessBufferSettings());
    ps::CParticleSystem* system = node->getParticleSystem();
    system->update(0.1f); // the force reads its node's settings and matrix
    // 0.1 s at 100 births a second gives particles, so the first element read on the next line
    // exists.
    ASSERT_FALSE(system->particles.empty());
    EXPECT_NE(system->particles[0].Velocity, core::vector3df());
}

TEST_F(ParticleSceneNodeTest, TheAnimationHeaderWordDecidesWhetherMaterialCurvesBind) {
    bdae::SAnimationSource color;
    color.id = "spark_color";
    color.target = "spark_material";
    color.kind = 29;
    color.valueType = 4;
    for (int32_t word : {0, 1}) {
        // build() writes this into the image, so each round loads a database with its own header
        // word.
        streamedAnimations = word;
        CParticleSystemSceneNode* node = particlesOf(build(emitter(0), {color}));
        ASSERT_NE(node, nullptr);
        // The curve finds its material by name, so the name is confirmed before a missing curve is
        // taken to mean anything.
        ASSERT_STREQ(node->getMaterial(0)->getName(), "spark_material");
        node->bindAnimations(false, ps::SProcessBufferSettings());
        const SAnimation* curve = node->getParticleSystem()->colorCurve;
        if (word == 0) {
            ASSERT_NE(curve, nullptr);
            EXPECT_STREQ(curve->Targets->TargetName, "spark_material");
            EXPECT_EQ(curve->Targets->Property, 29);
        } else {
            EXPECT_EQ(curve, nullptr);
        }
    }
}

TEST_F(ParticleSceneNodeTest, TheNodeHoldsOneStreamedBlockHoweverOftenItBinds) {
    testsupport::FsSandbox sandbox;
    files = &sandbox;
    // The device has to exist before build(), which opens the database by file name, and until the
    // curves have been read from it.
    const boost::intrusive_ptr<lumoratest::ModelDevice> device(new lumoratest::ModelDevice(sandbox.fs()));
    CAnimationStreamingManager& streaming = *CAnimationStreamingManager::getInstance();
    bdae::SSegmentSource segment;
    segment.end = 1000;
    // Two key times and 8 floats make two keys of four components each.
    segment.block = testsupport::animationSegmentBlock({testsupport::bytesOf(std::vector<int32_t>{0, 1000}),
                                                        testsupport::bytesOf(std::vector<float>(8, 1.0f))},
                                                       segment.relocationCount);
    segments = {segment};
    bdae::SAnimationSource color;
    color.target = "spark_material";
    color.kind = 29;
    color.valueType = 4;
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0), {color}));
    ASSERT_NE(node, nullptr);
    node->addMaterial(node->getMaterial(0)); // a second material asks for the same block
    for (int bind = 0; bind < 3; ++bind)
        node->bindAnimations(false, ps::SProcessBufferSettings());
    // Two materials over three binds ask for the same block repeatedly. A node that kept a
    // reference for each request would still show a single block here, so the reference count is
    // checked as well further down.
    ASSERT_EQ(streaming.getBlockCount(), 1u);
    SAnimationBlockRequest request;
    // The request has to name the same database to find the node's block instead of starting
    // another. It also holds a pointer to the records in library, which must therefore last until
    // getBlock returns.
    request.library = &database;
    SLibraryRecords library;
    readLibraryRecords(database, library);
    request.animations = &library.animations;
    CAnimationBlock* mine = nullptr;
    streaming.getBlock(request, mine);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(node->getParticleSystem()->animationData, mine->getSegmentData());
    // The registry, the node and this holder: one reference each.
    EXPECT_EQ(mine->getReferenceCount(), 3);
    streaming.releaseBlock(mine);
    // With this test's own reference given back, dropping the node has to end the block. A
    // reference left over from the repeated binds would keep it registered and the count at 1.
    roots.clear();
    EXPECT_EQ(streaming.getBlockCount(), 0u);
    // database is a fixture member and would outlive the local sandbox and device it was loaded
    // through, so it is emptied while they still exist.
    database = CColladaDatabase();
}

// The spin-scale curve, read from the file, scales each particle's spin by its share of its life.
TEST_F(ParticleSceneNodeTest, TheSpinScaleCurveFollowsTheParticlesLife) {
    testsupport::FsSandbox sandbox;
    files = &sandbox;
    const boost::intrusive_ptr<lumoratest::ModelDevice> device(new lumoratest::ModelDevice(sandbox.fs()));
    segments = {floatCurveSegment(0.0f, 2.0f)};
    bdae::SEmitterSource curved = emitter(0);
    curved.bytes = {{0x9C, 1}}; // the spin-scale curve enabled
    CParticleSystemSceneNode* node = particlesOf(build(curved, {floatCurve("fx_spin_scale")}));
    ASSERT_NE(node, nullptr);
    node->bindAnimations(false, ps::SProcessBufferSettings());
    ps::CParticleSystem& system = *node->getParticleSystem();
    ASSERT_NE(system.spinScaleCurve, nullptr);
    // Particles are updated directly below, without update(), which would otherwise set the step,
    // so it is given by hand.
    system.frameStep = 1.0f;
    struct Case {
        float age;  // of a life of 10 seconds
        float spin; // 90 degrees a second times the curve: 0 at birth, 2 at the end of life
    };
    // Age over life picks the place on the curve: 2.5 / 10 = 0.25, where the curve gives 0.5, and
    // 90 * 0.5 = 45. At the end of life the curve gives 2, hence 180.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{2.5f, 45.0f}, Case{5.0f, 90.0f}, Case{10.0f, 180.0f}}) {
        ps::GNPSParticle particle;
        particle.Life = 10.0f;
        particle.Age = c.age;
        particle.BaseSpin = 90.0f;
        // The two pointers form a half-open range of one particle.
        system.PRotation::updateParticles(&particle, &particle + 1);
        EXPECT_FLOAT_EQ(particle.Spin, c.spin) << "at age " << c.age;
    }
    roots.clear();
    database = CColladaDatabase();
}

// The update-rate curve gives the least time between updates at the node's level-of-detail factor
// (its distance from the camera between 50 and 500 as 0 to 1); the steps in between add up and the
// update takes them all at once.
TEST_F(ParticleSceneNodeTest, TheUpdateRateCurveByDistanceLetsStepsAccumulate) {
    testsupport::FsSandbox sandbox;
    files = &sandbox;
    const boost::intrusive_ptr<lumoratest::ModelDevice> device(new lumoratest::ModelDevice(sandbox.fs()));
    segments = {floatCurveSegment(0.5f, 0.1f)}; // 0.5 s near, 0.1 s far
    struct Step {
        float dt;
        float frameStep; // the step of the last update that ran
    };
    struct Case {
        float distance;
        std::vector<Step> steps;
    };
    // At distance 0 the waiting time adds up to 0.2, 0.4 and 0.6; 0.6 passes 0.5, so the update
    // takes all of it and the sum restarts. Then 0.3 waits, and 0.3 + 0.25 = 0.55 runs. While
    // steps are waiting, frameStep keeps its previous value. A distance below 50 counts as factor
    // 0.
    const Case cases[] = {// Factor 0: every 0.5 s.
                          {0.0f, {{0.2f, 0.0f}, {0.2f, 0.0f}, {0.2f, 0.6f}, {0.3f, 0.6f}, {0.25f, 0.55f}}},
                          // Factor (275 - 50) / 450 = 0.5: every 0.3 s.
                          {275.0f, {{0.2f, 0.0f}, {0.2f, 0.4f}, {0.1f, 0.4f}, {0.25f, 0.35f}}}};
    for (const Case& c : cases) {
        CParticleSystemSceneNode* node = particlesOf(build(emitter(0), {floatCurve("fx_update_rate_lod")}));
        ASSERT_NE(node, nullptr);
        node->setPosition(core::vector3df(c.distance, 0, 0));
        // The node's absolute transformation is brought up to date with the new position before
        // any step depends on the distance.
        node->updateAbsoluteTransformation();
        node->bindAnimations(false, ps::SProcessBufferSettings());
        ps::CParticleSystem& system = *node->getParticleSystem();
        ASSERT_NE(system.updateRateCurve, nullptr);
        for (const Step& step : c.steps) {
            // At 275 the interval is 0.5 + (0.1 - 0.5) * 0.5 = 0.3: the first 0.2 waits, 0.4 runs,
            // 0.1 waits, and 0.1 + 0.25 = 0.35 runs.
            system.update(step.dt);
            EXPECT_FLOAT_EQ(system.frameStep, step.frameStep)
                << "at distance " << c.distance << " after a step of " << step.dt;
        }
    }
    roots.clear();
    database = CColladaDatabase();
}

TEST_F(ParticleSceneNodeTest, AnUpdateRateCurveTurnsProcessBufferSharingOff) {
    // This curve has no key data, as its presence alone is enough to rule out sharing.
    bdae::SAnimationSource rate;
    rate.id = "fx_update_rate_lod";
    rate.target = "fx";
    rate.kind = 32;
    rate.valueType = 4;
    for (bool share : {false, true}) {
        CParticleSystemSceneNode* node = particlesOf(build(emitter(0), {rate}));
        // Created after build(), so messages from loading do not mix with those of bindAnimations.
        testsupport::CapturingLogger logger;
        node->bindAnimations(share, ps::SProcessBufferSettings());
        ASSERT_NE(node->getParticleSystem()->updateRateCurve, nullptr);
        // Sharing ends up off in both rounds. Just the round that asked for it logs a message,
        // since there the caller's argument was overruled.
        EXPECT_EQ(node->getParticleSystem()->shareProcessBuffer, 0);
        const std::vector<testsupport::CapturingLogger::Entry> expected =
            share ? std::vector<
                        testsupport::CapturingLogger::Entry>{{2,
                                                              "[fx] shareProcessBuffer[true] is incompatible "
                                                              "with update rate lod. Using "
                                                              "shareProcessBuffer[false].",
                                                              ""}}
                  : std::vector<testsupport::CapturingLogger::Entry>{};
        EXPECT_EQ(logger.entries, expected);
    }
    // Without the curve the same argument is kept, which shows that the curve is what turned
    // sharing off.
    CParticleSystemSceneNode* plain = particlesOf(build(emitter(0)));
    plain->bindAnimations(true, ps::SProcessBufferSettings());
    EXPECT_EQ(plain->getParticleSystem()->shareProcessBuffer, 1);
}

// A factory with a material renderer for every effect, whose particle buffer hooks note the
// instance word they are given and, when asked to, answer a buffer of the system's own.
class ParticleBufferFactory : public testsupport::PlainRendererFactory {
public:
    explicit ParticleBufferFactory(bool ownBuffers) : ownBuffers_(ownBuffers) {}

    // Notes the word before answering. With ownBuffers_ unset the base class decides, so the test
    // sees the engine's default through the same path.
    SBufferPolicy getParticleBufferPolicy(const CColladaDatabase& database, const SResRecord& word) override {
        policyWords.push_back(word.u32(0));
        return ownBuffers_ ? SBufferPolicy{video::EBU_DYNAMIC, 3, true}
                           : CColladaFactory::getParticleBufferPolicy(database, word);
    }
    // An answer of 0 gives the system its own process buffer and shows up as shareProcessBuffer 0;
    // the base class answer leads to 1 in the test below.
    int32_t getParticleBufferFlag(const CColladaDatabase& database, const SResRecord& word) override {
        flagWords.push_back(word.u32(0));
        return ownBuffers_ ? 0 : CColladaFactory::getParticleBufferFlag(database, word);
    }

    std::vector<uint32_t> policyWords;
    std::vector<uint32_t> flagWords;

private:
    bool ownBuffers_;
};

// Building the scene binds each system to its node's material and sets it up on the process buffers the
// factory's hooks choose from the instance's word (the engine's: the shared buffer, streamed, two).
TEST_F(ParticleSceneNodeTest, TheSceneSetsUpEachSystemOnTheFactorysBuffers) {
    // An arbitrary non-zero value: build() passes 0 by default, so finding this one in the hooks
    // shows that the instance's word was handed on.
    constexpr uint32_t kWord = 0x5EED;
    struct Case {
        bool ownBuffers;
        uint8_t share;
        ps::SProcessBufferSettings settings;
    };
    for (const Case& c :
         {Case{false, 1, {video::EBU_STREAM, 2, 0}}, Case{true, 0, {video::EBU_DYNAMIC, 3, 1}}}) {
        SCOPED_TRACE(c.ownBuffers);
        ParticleBufferFactory factory(c.ownBuffers);
        CParticleSystemSceneNode* node = particlesOf(build(emitter(0), {}, &factory, kWord));
        ASSERT_NE(node, nullptr);
        const ps::CParticleSystem& system = *node->getParticleSystem();
        EXPECT_EQ(system.vertexAttributeMask, static_cast<int32_t>(kBillboardMask));
        ASSERT_NE(system.vertexStreams, nullptr);
        EXPECT_EQ(system.vertexStreams->getAttributeMask(), kBillboardMask);
        EXPECT_EQ(system.shareProcessBuffer, c.share);
        EXPECT_EQ(system.processBufferSettings.usage, c.settings.usage);
        EXPECT_EQ(system.processBufferSettings.bufferCount, c.settings.bufferCount);
        // The policy's bool arrives as a number, so true is expected as 1.
        EXPECT_EQ(system.processBufferSettings.flag, c.settings.flag);
        ASSERT_NE(system.material, nullptr);
        EXPECT_EQ(system.material, node->getMaterial(0));
        EXPECT_STREQ(system.material->getName(), "spark_material");
        // Comparing with a list of one element checks two things: the hook ran once for the
        // emitter, and the word reached it unchanged.
        EXPECT_EQ(factory.flagWords, std::vector<uint32_t>{kWord});
        EXPECT_EQ(factory.policyWords, std::vector<uint32_t>{kWord});
        // The scene goes before its factory.
        roots.clear();
        database = CColladaDatabase();
    }
}

TEST_F(ParticleSceneNodeTest, TheLocalBoxIsTheWorldBoxLessTheNodesTranslation) {
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0)));
    node->setPosition(core::vector3df(10, 0, 0));
    node->updateAbsoluteTransformation();
    ps::CParticleSystem& system = *node->getParticleSystem();
    system.particles.resize(2);
    system.particles[0].Position.set(9, -1, -1);
    system.particles[1].Position.set(11, 1, 1);
    // Called on its own so that the box is measured from the positions set above; a full update
    // could move particles or add new ones. Positions are in world space, which is why the node's
    // translation does not enter the first result.
    system.PRenderData::updateParticles(system.particles.data(), system.particles.data() + 2);
    EXPECT_EQ(node->getAbsoluteBoundingBox(), core::aabbox3df(9, -1, -1, 11, 1, 1));
    // World x from 9 to 11, less the node's 10, gives -1 to 1. The node is not moved along y and
    // z, so those stay as they are.
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
}

TEST_F(ParticleSceneNodeTest, AnimationStepsTheSystemBySeconds) {
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0)));
    node->bindAnimations(true, ps::SProcessBufferSettings());
    ps::CParticleSystem& system = *node->getParticleSystem();
    // The argument is in milliseconds, while the system steps in seconds, so 500 becomes 0.5.
    node->animate(500.0f);
    EXPECT_FLOAT_EQ(system.frameStep, 0.5f);
    EXPECT_EQ(system.particles.size(), 50u); // 100 per second, at most 50
    // The scene's animation pass hands each frame its own step.
    for (uint32_t step : {16u, 16u, 40u}) {
        node->animateAnimators(step);
        EXPECT_FLOAT_EQ(system.frameStep, static_cast<float>(step) / 1000.0f);
    }
}

TEST_F(ParticleSceneNodeTest, SizeScaleChannelsBindOnlyWhileTheirCurveIsOff) {
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0)));
    ps::CParticleSystem& system = *node->getParticleSystem();
    // Four channel types share one target, the start of sizeScale.
    for (int32_t type = 44; type <= 47; ++type)
        EXPECT_EQ(getParticleChannelTarget(*node, type), static_cast<void*>(&system.sizeScale)) << type;
    EXPECT_EQ(getParticleChannelTarget(*node, 36), static_cast<void*>(&system.size));
    // A type without a target gives null, so a caller has to check before it writes through the
    // pointer.
    EXPECT_EQ(getParticleChannelTarget(*node, 76), nullptr);
    bdae::SEmitterSource curved = emitter(0);
    curved.bytes = {{0x59, 1}}; // the size-scale curve enabled
    CParticleSystemSceneNode* withCurve = particlesOf(build(curved));
    // With the curve enabled these channels have no target, so an animation channel cannot write
    // sizeScale beside it.
    for (int32_t type = 44; type <= 47; ++type)
        EXPECT_EQ(getParticleChannelTarget(*withCurve, type), nullptr) << type;
}

TEST_F(ParticleSceneNodeTest, OnlyAVisibleNodeWithParticlesAndAMaterialRegisters) {
    // This manager has a driver of its own, apart from the fixture's. The registerer records what
    // the node registers, so no drawing is needed.
    const boost::intrusive_ptr<scene::CSceneManager> manager =
        CEngineFactory::getInstance()->createSceneManager(new testsupport::RecordingVideoDriver(), nullptr);
    testsupport::RecordingRegisterer registerer;
    manager->setRegisterer(&registerer);
    CParticleSystemSceneNode* node = particlesOf(build(emitter(0)));
    node->setSceneManager(manager.get());
    node->addMaterial(testsupport::makeNamedMaterial("sparks"));
    node->bindAnimations(true, ps::SProcessBufferSettings());
    node->registerPart(0);
    EXPECT_TRUE(registerer.entries.empty()); // no particles yet
    // 0.1 s at 100 births a second gives the node something to draw, the one condition that was
    // missing at the first attempt.
    node->animate(100.0f);
    node->registerPart(0);
    ASSERT_EQ(registerer.entries.size(), 1u);
    EXPECT_EQ(registerer.entries[0].pass, static_cast<uint32_t>(scene::ERP_TRANSPARENT));
    node->setVisible(false);
    node->registerPart(0);
    // The one entry is from the earlier call: a hidden node adds none, even though its particles
    // are still there.
    EXPECT_EQ(registerer.entries.size(), 1u);
    // The node stays in roots until TearDown, longer than the local manager, so the link is cut
    // before the manager goes.
    node->setSceneManager(nullptr);
}

// Force nodes made by the factory from force records alone.
class ForceSceneNodeTest : public ::testing::Test {
protected:
    // The database holds a single force and no scene, so the node is constructed from its record
    // directly and has no parent. Callers keep the returned pointer for as long as they use the
    // result of a dynamic_cast, which does not hold the node by itself.
    boost::intrusive_ptr<scene::ISceneNode> make(uint8_t kind, std::vector<uint32_t> data,
                                                 uint8_t isAbsolute = 0) {
        bdae::SForceSource force;
        force.id = "force";
        force.name = "Force";
        force.kind = kind;
        force.isAbsolute = isAbsolute;
        force.data = std::move(data);
        bdae::SDatabaseSource source;
        source.forces = {force};
        database = CColladaDatabase(loadImageInMemory(bdae::databaseImage(source)));
        return database.constructForce(database.getRoot().getForces()[0]);
    }

    CColladaDatabase database;
};

TEST_F(ForceSceneNodeTest, AVortexKeepsItsFlagsApartThroughItsAttributes) {
    std::vector<uint32_t> data(13, 0);
    data[0] = bits(1.5f);               // axialDrop
    // The last word packs three fields in its low bytes: 2 + 256 + 0 = 0x102. Read as a single
    // integer, the motion type would come out as 258 and the clockwise flag would be lost.
    data[12] = 2u | 1u << 8 | 0u << 16; // motion type 2, clockwise, not limited
    const boost::intrusive_ptr<scene::ISceneNode> node = make(3, data);
    auto* vortex = dynamic_cast<CVortexSceneNode*>(node.get());
    ASSERT_NE(vortex, nullptr);
    EXPECT_EQ(vortex->getSettings().orbitalMotionType, 2);
    EXPECT_EQ(vortex->getSettings().clockwise, 1);
    EXPECT_EQ(vortex->getSettings().limitedRange, 0);
    const boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    vortex->serializeAttributes(attributes.get(), nullptr);
    // isAbsolute is written first, ahead of the vortex's own fields.
    EXPECT_STREQ(attributes->getAttributeName(0), "isAbsolute");
    // The two flags change in opposite directions, clockwise from 1 to 0 and limitedRange from 0
    // to 1, so a value that lands in the other's place shows up.
    attributes->setAttributeAsBool("clockwise", false);
    attributes->setAttributeAsBool("limitedRange", true);
    attributes->setAttributeAsBool("isAbsolute", true);
    vortex->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(vortex->getSettings().clockwise, 0);
    EXPECT_EQ(vortex->getSettings().limitedRange, 1);
    // This attribute was not edited, so it has to come back from the round trip with the value
    // read from the record.
    EXPECT_FLOAT_EQ(vortex->getSettings().axialDrop, 1.5f);
    EXPECT_TRUE(vortex->isAbsolute());
}

// Force values that are not finite numbers are refused: the field keeps its default of 0.
TEST_F(ForceSceneNodeTest, NonFiniteForceValuesKeepTheDefaults) {
    testsupport::CapturingLogger logger;
    std::vector<uint32_t> data(13, 0);
    data[0] = bits(std::numeric_limits<float>::quiet_NaN()); // axialDrop
    // Word 3 starts at byte 12, which is the offset that the message gives.
    data[3] = bits(-std::numeric_limits<float>::infinity()); // adDamping
    data[4] = bits(1.5f);                                    // orbitalSpeed
    const boost::intrusive_ptr<scene::ISceneNode> node = make(3, data);
    auto* vortex = dynamic_cast<CVortexSceneNode*>(node.get());
    ASSERT_NE(vortex, nullptr);
    EXPECT_EQ(vortex->getSettings().axialDrop, 0.0f);
    EXPECT_EQ(vortex->getSettings().adDamping, 0.0f);
    EXPECT_EQ(vortex->getSettings().orbitalSpeed, 1.5f);
    const boost::intrusive_ptr<scene::ISceneNode> pull =
        make(0, {bits(std::numeric_limits<float>::quiet_NaN()), bits(0.5f), 1});
    auto* gravity = dynamic_cast<CGravitySceneNode*>(pull.get());
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->getSettings().strength, 0.0f);
    EXPECT_EQ(gravity->getSettings().decay, 0.5f);
    // The messages use the id "force", not the name "Force", and come in reading order: two for
    // the vortex, then one for the gravity force. The finite values beside them cause none.
    EXPECT_EQ(logger.entries,
              (std::vector<testsupport::CapturingLogger::Entry>{
                  {ELL_ERROR, "force force: the value at 0 is not a finite number; the default stays", ""},
                  {ELL_ERROR, "force force: the value at 12 is not a finite number; the default stays", ""},
                  {ELL_ERROR, "force force: the value at 0 is not a finite number; the default stays", ""}}));
}

TEST_F(ForceSceneNodeTest, AbsoluteForcesFollowTheRelativeTransformation) {
    const boost::intrusive_ptr<scene::ISceneNode> node = make(0, {bits(0.01f), 0, 0});
    auto* gravity = dynamic_cast<CGravitySceneNode*>(node.get());
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->getSettings().matrix, &gravity->getAbsoluteTransformation());
    // Changing the flag has to repoint the settings' matrix as well, because the force reads its
    // place through that pointer. Switching back restores the first choice, so the flag can be
    // toggled freely.
    gravity->setIsAbsolute(true);
    EXPECT_EQ(gravity->getSettings().matrix, &gravity->getRelativeTransformation());
    gravity->setIsAbsolute(false);
    EXPECT_EQ(gravity->getSettings().matrix, &gravity->getAbsoluteTransformation());
    // An empty data list still gives a node, both for an absolute force of kind 2 and for one of
    // kind 1.
    EXPECT_TRUE(make(2, {}, 1) != nullptr);
    EXPECT_STREQ(make(1, {}).get()->getUID(), "force");
}

} // namespace
