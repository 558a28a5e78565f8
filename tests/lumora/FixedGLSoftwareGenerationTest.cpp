/*
 * Checks the texture coordinates and colours that softTexGen and softColorGen compute on the
 * processor. Geometry packs hand-written vertices into stream buffers with an attribute map, and
 * its input() pairs them with a vertex range. The generators write floats into a process buffer
 * slot, and floatsOf copies them out for comparison. The calls of a test share one slot and one
 * capturing log, so a test that compares log entries clears them between failures. The expected
 * numbers are small enough to work out by hand.
 */
#include "lumora/video/opengles/FixedGLSoftwareGeneration.h"

#include "EngineEnvironment.h"
#include "lumora/video/Light.h"
#include "lumora/video/VertexStreams.h"
#include "support/CapturingLogger.h"
#include "support/ClientMemoryBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using namespace lumora::video::fixedgl;
using testsupport::CapturingLogger;
using testsupport::ClientMemoryBuffer;
using Vec = core::vector3df;

// Streams of three floats per vertex, one buffer each, and the attribute map that finds them.
class Geometry {
public:
    // The value type is a label: the stored bytes are floats whatever it says, so a case can claim
    // shorts or bytes without building such data. Without a client copy the buffer has its size
    // but a null data pointer. Adding an attribute again replaces its stream.
    Geometry& add(uint32_t attribute, const std::vector<Vec>& values, uint32_t valueType = EVAVT_FLOAT,
                  bool clientCopy = true) {
        std::vector<float> floats;
        for (const Vec& v : values)
            floats.insert(floats.end(), {v.X, v.Y, v.Z});
        const uint32_t size = static_cast<uint32_t>(floats.size() * sizeof(float));
        SVertexStreamData data;
        data.buffer = clientCopy
                          ? ClientMemoryBuffer::withCopyOf(floats.data(), size, EBT_VERTEX, EBU_STATIC)
                          : new ClientMemoryBuffer(nullptr, EBT_VERTEX, EBU_STATIC, size, nullptr, false);
        data.valueType = valueType;
        data.componentCount = 3;
        data.stride = 12;
        streams_[attribute] = data;
        return *this;
    }

    // Builds the stream set afresh and keeps it and the map in this object, so the Geometry must
    // stay alive while the returned input is in use, and a later call replaces both.
    SGenerationInput input(uint32_t first, uint32_t end) {
        uint32_t mask = 0;
        for (const auto& stream : streams_)
            mask |= 1u << stream.first;
        set_ = CVertexStreams::create(mask);
        std::vector<SVertexStreamData> records;
        // Attributes that the loop below does not meet keep kNoStream. A byte fill is enough
        // because the map's entries are single bytes.
        std::memset(map_, kNoStream, sizeof(map_));
        for (const SVertexStream& record : *set_) {
            // The map gives an attribute's position in the set's own iteration order, so the index
            // must be taken before the record is appended. With position and normal the two get 0
            // and 1, in whichever order the set yields them.
            map_[record.attribute] = static_cast<uint8_t>(records.size());
            records.push_back(streams_.count(record.attribute) ? streams_[record.attribute]
                                                               : SVertexStreamData());
        }
        set_->setStreamData(records.data(), mask, false);
        return SGenerationInput{set_.get(), map_, first, end};
    }

private:
    std::map<uint32_t, SVertexStreamData> streams_;
    boost::intrusive_ptr<CVertexStreams> set_;
    uint8_t map_[EVA_COUNT];
};

// The count is in floats, two per vertex for texture coordinates and four for colours, and must
// not exceed what the last generation wrote, since nothing here checks it.
std::vector<float> floatsOf(const CProcessBufferSlot& slot, size_t count) {
    std::vector<float> values(count);
    std::memcpy(values.data(), slot.get(), count * sizeof(float));
    return values;
}

core::matrix4 translation(float x, float y, float z) {
    core::matrix4 m;
    m.setTranslation(x, y, z);
    return m;
}

// A size mismatch ends this helper before the loop can index past the shorter vector, but the
// calling test carries on. The tolerance absorbs rounding in the normalised directions.
void expectFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "value " << i;
}

class SoftwareGenerationTest : public lumoratest::EngineTest {
protected:
    // The slot's block belongs to the engine thread's heap, which goes with the engine.
    void TearDown() override {
        // The slot's own destructor would come too late: members are destroyed after TearDown has
        // finished.
        slot.release();
        EngineTest::TearDown();
    }

    const core::matrix4 identity;
    CapturingLogger log;
    CProcessBufferSlot slot;
};

// With view direction u = (0, 0, -1) and normal (0, 0.6, 0.8), the reflection u - 2(n.u)n is (0,
// 0.96, 0.28). Sphere mapping divides by 2 * sqrt(0.96² + 1.28²) = 3.2 and adds 0.5, giving (0.5,
// 0.8); the second coordinate is expected flipped, 1 - 0.8 = 0.2. A normal facing the viewer
// reflects straight back and gives the centre (0.5, 0.5).
TEST_F(SoftwareGenerationTest, SphereMapFromPositionsAndNormals) {
    Geometry geometry;
    geometry.add(EVA_POSITION, {{0, 0, -1}, {0, 0, -1}}).add(EVA_NORMAL, {{0, 0.6f, 0.8f}, {0, 0, 1}});
    ASSERT_TRUE(softTexGen(2, geometry.input(0, 2), identity, identity, slot));
    expectFloats(floatsOf(slot, 4), {0.5f, 0.2f, 0.5f, 0.5f});

    // View and world combine: moved back by 1 in the view, the vertex at the origin lands at (0, 0, -1).
    Geometry moved;
    moved.add(EVA_POSITION, {{0, 0, 0}}).add(EVA_NORMAL, {{0, 0.6f, 0.8f}});
    ASSERT_TRUE(softTexGen(2, moved.input(0, 1), translation(0, 0, -0.5f), translation(0, 0, -0.5f), slot));
    expectFloats(floatsOf(slot, 2), {0.5f, 0.2f});
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(SoftwareGenerationTest, TheRangeStartsAtTheFirstVertexAndTheArrayPointsBeforeIt) {
    std::vector<Vec> positions(101, Vec(0, 0, -1));
    std::vector<Vec> normals(101, Vec(0, 0, 1));
    // Just the last normal is tilted, so 0.2 as the second value proves that vertex 100 was read;
    // vertex 0 would give 0.5.
    normals[100] = Vec(0, 0.6f, 0.8f);
    Geometry geometry;
    geometry.add(EVA_POSITION, positions).add(EVA_NORMAL, normals);
    ASSERT_TRUE(softTexGen(2, geometry.input(100, 101), identity, identity, slot));
    expectFloats(floatsOf(slot, 2), {0.5f, 0.2f});
    // The block holds vertex 100 first, while GL indexes from vertex 0, so the array pointer is
    // moved back by 100 elements: 100 * 8 = 800 bytes for two floats, 100 * 16 = 1600 for four.
    // The comparison uses integers because the address lies outside the block.
    const auto block = reinterpret_cast<uintptr_t>(slot.get());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(getClientArrayPointer(slot.get(), 100, kTexCoordBytes)),
              block - 800);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(getClientArrayPointer(slot.get(), 100, kColorBytes)), block - 1600);
}

TEST_F(SoftwareGenerationTest, UnusableInputsAreLoggedAndLeaveTheSlotEmpty) {
    struct SCase {
        const char* name;
        Geometry geometry;
        const char* message;
    };
    std::vector<SCase> cases(5);
    cases[0] = {"no normals", Geometry().add(EVA_POSITION, {{0, 0, -1}}),
                "sphere map tex gen with no normal stream!"};
    cases[1] = {"no positions", Geometry().add(EVA_NORMAL, {{0, 0, 1}}),
                "sphere map tex gen with no position stream!"};
    // The position bytes are really floats here, so the refusal has to come from the declared
    // type.
    cases[2] = {"short positions",
                Geometry().add(EVA_POSITION, {{0, 0, -1}}, EVAVT_SHORT).add(EVA_NORMAL, {{0, 0, 1}}),
                "software texgen from non float position not supported"};
    cases[3] = {"byte normals",
                Geometry().add(EVA_POSITION, {{0, 0, -1}}).add(EVA_NORMAL, {{0, 0, 1}}, EVAVT_BYTE),
                "software texgen from non float normals not supported"};
    cases[4] = {"normals without client copy",
                Geometry().add(EVA_POSITION, {{0, 0, -1}}).add(EVA_NORMAL, {{0, 0, 1}}, EVAVT_FLOAT, false),
                "software texgen from buffers with no client copy not supported"};
    // The whole entry list is compared, so it is emptied first; a second message for the same
    // failure would also fail the case.
    for (SCase& c : cases) {
        log.entries.clear();
        EXPECT_FALSE(softTexGen(2, c.geometry.input(0, 1), identity, identity, slot)) << c.name;
        EXPECT_EQ(slot.get(), nullptr) << c.name;
        EXPECT_EQ(log.entries, (std::vector<CapturingLogger::Entry>{{3, c.message, "softTexGen"}})) << c.name;
    }

    // A range beyond the stream's bytes is refused, not read.
    Geometry shortStreams;
    // One vertex gives 12 bytes per stream, while the range 0 to 50 would need 50 * 12 = 600.
    shortStreams.add(EVA_POSITION, {{0, 0, -1}}).add(EVA_NORMAL, {{0, 0, 1}});
    log.entries.clear();
    EXPECT_FALSE(softTexGen(2, shortStreams.input(0, 50), identity, identity, slot));
    EXPECT_EQ(log.entries.size(), 1u);

    log.entries.clear();
    // An empty range needs no bytes, and it is reported as a failed allocation rather than as
    // success with nothing to draw.
    EXPECT_FALSE(softTexGen(2, shortStreams.input(3, 3), identity, identity, slot));
    EXPECT_EQ(log.entries, (std::vector<CapturingLogger::Entry>{
                               {3, "failed to allocate process buffer for tex gen", "softTexGen"}}));
}

// Mode 5 succeeds without normals and writes two zeros per vertex. The second position is
// non-zero, so the zeros cannot be copied input.
TEST_F(SoftwareGenerationTest, OtherGenerationModesGiveZeros) {
    Geometry geometry;
    geometry.add(EVA_POSITION, {{0, 0, -1}, {1, 2, 3}});
    ASSERT_TRUE(softTexGen(5, geometry.input(0, 2), identity, identity, slot));
    expectFloats(floatsOf(slot, 4), {0, 0, 0, 0});
}

TEST_F(SoftwareGenerationTest, ObjectSpaceDirectionIgnoresTheWorldTranslation) {
    // The light's z axis (0, 0, 1) stays a direction whatever the translation: (0.5, 0.5, 1.0).
    const SColorf color = getObjectSpaceLightDirectionColor(translation(10, 0, 0), nullptr);
    // A direction component d is stored as d * 0.5 + 0.5, so 0 becomes 0.5, 1 becomes 1 and -1
    // becomes 0; alpha is 1.
    EXPECT_EQ(color, SColorf(0.5f, 0.5f, 1.0f, 1.0f));

    // A world turned a quarter about y takes world z to object -x: (0, 0.5, 0.5).
    core::matrix4 turn;
    turn(0, 0) = 0;
    turn(0, 2) = 1;
    turn(2, 0) = -1;
    turn(2, 2) = 0;
    const SColorf turned = getObjectSpaceLightDirectionColor(turn, nullptr);
    EXPECT_NEAR(turned.r, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.g, 0.5f, 1e-6f);
    EXPECT_NEAR(turned.b, 0.5f, 1e-6f);

    Geometry geometry;
    // Two different positions must give the same colour, since a directional light does not depend
    // on where the vertex is.
    geometry.add(EVA_POSITION, {{5, 5, 5}, {0, 0, 0}});
    core::matrix4 lightMatrix;
    const boost::intrusive_ptr<CLight> light(new CLight(&lightMatrix));
    ASSERT_TRUE(softColorGen(3, geometry.input(0, 2), translation(10, 0, 0), light.get(), slot));
    expectFloats(floatsOf(slot, 8), {0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1, 1});
}

TEST_F(SoftwareGenerationTest, ObjectSpacePointLight) {
    core::matrix4 lightMatrix = translation(1, 2, 3);
    const boost::intrusive_ptr<CLight> light(new CLight(&lightMatrix));
    Geometry geometry;
    // The direction runs from the vertex to the light: (1, 2, 3) - (1, 2, 0) = (0, 0, 3),
    // normalised to (0, 0, 1). The first vertex has a zero-length difference, which must not be
    // divided by its length.
    geometry.add(EVA_POSITION, {{1, 2, 3}, {1, 2, 0}});
    ASSERT_TRUE(softColorGen(4, geometry.input(0, 2), identity, light.get(), slot));
    // At the light: d stays zero. Below it: d = (0, 0, 1).
    expectFloats(floatsOf(slot, 8), {0.5f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 1, 1});

    // The light at the world origin seen from a world moved by (10, 0, 0): d = (-1, 0, 0).
    const boost::intrusive_ptr<CLight> origin(new CLight(&identity));
    Geometry vertex;
    vertex.add(EVA_POSITION, {{0, 0, 0}});
    ASSERT_TRUE(softColorGen(4, vertex.input(0, 1), translation(10, 0, 0), origin.get(), slot));
    expectFloats(floatsOf(slot, 4), {0, 0.5f, 0.5f, 1});
}

TEST_F(SoftwareGenerationTest, TangentSpaceLights) {
    // From the origin the light is 5 units away, so d = (0, 3, 4) / 5. Its dot products with
    // tangent, binormal and normal are 0, 0.6 and 0.8, stored as 0.5, 0.8 and 0.9.
    core::matrix4 lightMatrix = translation(0, 3, 4);
    const boost::intrusive_ptr<CLight> light(new CLight(&lightMatrix));
    Geometry geometry;
    geometry.add(EVA_POSITION, {{0, 0, 0}, {0, 0, 0}})
        .add(EVA_TANGENT0, {{1, 0, 0}, {0, 1, 0}})
        .add(EVA_BINORMAL0, {{0, 1, 0}, {1, 0, 0}})
        .add(EVA_NORMAL, {{0, 0, 1}, {0, 0, 1}});
    // d = (0, 0.6, 0.8); the second vertex swaps tangent and binormal.
    ASSERT_TRUE(softColorGen(6, geometry.input(0, 2), identity, light.get(), slot));
    expectFloats(floatsOf(slot, 8), {0.5f, 0.8f, 0.9f, 1, 0.8f, 0.5f, 0.9f, 1});

    // Directional: the light's z axis, here turned to (0, 1, 0) by its transformation.
    core::matrix4 pointingUp;
    // Elements 8 to 10 hold the z axis. Along (0, 1, 0) the dot products are 0, 1, 0 for the first
    // vertex and 1, 0, 0 for the second.
    pointingUp[8] = 0;
    pointingUp[9] = 1;
    pointingUp[10] = 0;
    const boost::intrusive_ptr<CLight> up(new CLight(&pointingUp));
    ASSERT_TRUE(softColorGen(5, geometry.input(0, 2), identity, up.get(), slot));
    expectFloats(floatsOf(slot, 8), {0.5f, 1, 0.5f, 1, 1, 0.5f, 0.5f, 1});
    EXPECT_TRUE(log.entries.empty());

    Geometry noTangents;
    noTangents.add(EVA_POSITION, {{0, 0, 0}}).add(EVA_NORMAL, {{0, 0, 1}}).add(EVA_BINORMAL0, {{0, 1, 0}});
    EXPECT_FALSE(softColorGen(6, noTangents.input(0, 1), identity, light.get(), slot));
    // The slot still held the colours of the successful call above, so null here shows that a
    // failure also drops an earlier result.
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(log.entries, (std::vector<CapturingLogger::Entry>{
                               {3, "Tangent space colorgen need the tangent stream!", "softColorGen"}}));
}

TEST_F(SoftwareGenerationTest, ColorGenerationFailures) {
    Geometry geometry;
    geometry.add(EVA_POSITION, {{0, 0, 0}});
    // Mode 7 is refused even though the positions are usable. Its log is not compared, merely
    // cleared before the next call.
    EXPECT_FALSE(softColorGen(7, geometry.input(0, 1), identity, nullptr, slot));
    EXPECT_EQ(slot.get(), nullptr);
    log.entries.clear();
    EXPECT_FALSE(softColorGen(4, geometry.input(1, 1), identity, nullptr, slot));
    EXPECT_EQ(log.entries, (std::vector<CapturingLogger::Entry>{
                               {3, "failed to allocate process buffer for color gen", "softColorGen"}}));
    log.entries.clear();
    Geometry noPositions;
    noPositions.add(EVA_NORMAL, {{0, 0, 1}});
    // The message text is the same as for texture coordinates; the last field of the entry tells
    // which generator reported it.
    EXPECT_FALSE(softColorGen(4, noPositions.input(0, 1), identity, nullptr, slot));
    EXPECT_EQ(log.entries, (std::vector<CapturingLogger::Entry>{
                               {3, "sphere map tex gen with no position stream!", "softColorGen"}}));
}

TEST_F(SoftwareGenerationTest, TheDrawContextReleasesEverySlot) {
    SDrawContext context;
    // Both slots are filled first, as null pointers after the release would otherwise prove
    // nothing.
    ASSERT_NE(context.texCoords[3].allocate(64), nullptr);
    ASSERT_NE(context.colors.allocate(64), nullptr);
    context.releaseBuffers();
    EXPECT_EQ(context.texCoords[3].get(), nullptr);
    EXPECT_EQ(context.colors.get(), nullptr);
}

} // namespace
