/*
 * Checks the software skinning of a small strip that follows two bones. A test sets the bones'
 * absolute matrices and the influences, lets prepareBuffer validate the input and set up the
 * skinned buffer, then calls skinBuffer and reads the vertices back. Two rules shape the order of
 * calls: a buffer is deformed once a frame, so a second deformation needs os::Timer::tick first,
 * and after a bone is moved by hand ESF_PALETTE must be set for the palette to follow. Expected
 * values are worked out by hand or by a plain reference sum. Further tests cover refused input,
 * the colours generated from a light, and the matrix product.
 */
#include "SkinningFixture.h"

#include "EffectFixture.h"
#include "lumora/core/Timer.h"
#include "lumora/math/RowMatrixProduct.h"
#include "lumora/video/material/FixedGLShader.h"
#include "support/MaterialFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::readVector;
using lumoratest::rowMatrix;

// For values worked out by hand; the randomised tests compare with == instead.
constexpr float kTolerance = 1e-5f;

void expectNear(const core::vector3df& actual, const core::vector3df& expected) {
    EXPECT_NEAR(actual.X, expected.X, kTolerance);
    EXPECT_NEAR(actual.Y, expected.Y, kTolerance);
    EXPECT_NEAR(actual.Z, expected.Z, kTolerance);
}

TEST(RowMatrixProduct, MovesAVectorByTheSecondMatrixThenTheFirst) {
    const core::matrix4 a = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 2}, {3, 4, 5});
    const core::matrix4 b = rowMatrix({1, 2, 0}, {0, 1, 0}, {0.5f, 0, 1}, {-1, 0, 7});
    core::matrix4 product;
    core::rowMatrixProduct34(product, a, b);
    const core::vector3df v(2, -3, 0.5f);
    // By hand: v b = (2 + 0.25 - 1, 4 - 3, 0.5 + 7) = (1.25, 1, 7.5); then a:
    // (-1, 1.25, 15) plus (3, 4, 5).
    expectNear(product.transformedVect(v), core::vector3df(2, 5.25f, 20));
    // The product works on the 3x4 part, so the fourth column has to read 0, 0, 0, 1 for the
    // result to serve as a full matrix; two of its entries are checked.
    EXPECT_EQ(product[3], 0.0f);
    EXPECT_EQ(product[15], 1.0f);
}

// Declaration order matters here: technique_ is given pointers to skin_ and state_, so it stands
// after them, is built later and destroyed earlier.
class SkinTechniqueTest : public lumoratest::SkinnedStripTest {
protected:
    // Vertex 2 of the strip, at (1, 0, 0) with normal (0, 0, 1), weighted 0.25 to bone 1 and 0.75 to
    // bone 2; the other vertices follow no bone.
    SkinTechniqueTest() {
        skin_.source = "strip";
        skin_.boneNames = {"bone1", "bone2"};
        // Left at the default matrix, so a bone's palette entry equals its absolute matrix and the
        // expected values can be worked out from absolute alone.
        skin_.inverseBindMatrices.resize(2);
        // One entry, for buffer 0, with a list per bone in the order of boneNames. An influence is
        // a weight followed by a vertex number; the two weights on vertex 2 add up to 1.
        skin_.bufferInfluences = {{{{{0.25f, 2}}, {{0.75f, 2}}}, 0}};
        skin_.maxInfluences = 2;
        skin_.influenceVertexCount = 6;
        // A second, per-vertex form of the influences: one record of getInfluenceStride() bytes
        // for each vertex. All zero means weight 0 throughout; the colour test below fills in
        // weights of its own.
        skin_.influenceData.assign(6 * skin_.getInfluenceStride(), 0);
        source_ = database_.constructGeometry(driver(), "strip");
        buffer_.sourceBuffer = source_->getMeshBuffer(0);
        technique_.setSkeletonRoot(root_.get());
        // The rows are the images of the x, y and z axes and then the translation, so bone 1 moves
        // a point up by 2 in y.
        bone1_->absolute = rowMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 2, 0});
        bone2_->absolute = rowMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}); // a quarter turn about y
    }

    CColladaDatabase database_ = open(bdae::twoBoneStrip());
    boost::intrusive_ptr<collada::IMesh> source_;
    SSkinData skin_;
    SSkinningState state_;
    lumora::collada::detail::CSoftwareSkinTechnique technique_{&skin_, &state_};
    SSkinBuffer buffer_;
};

// The weights apply to moved vectors: (1, 0, 0) becomes (1, 2, 0) under bone 1 and (0, 0, -1)
// under bone 2. The normal ends about 0.79 long, which would show if the technique scaled it back
// to 1.
TEST_F(SkinTechniqueTest, AVertexEndsAtTheWeightedSumOfItsBones) {
    ASSERT_TRUE(technique_.prepareBuffer(buffer_, driver()));
    technique_.skinBuffer(buffer_, driver());
    // 0.25 (1, 2, 0) + 0.75 (0, 0, -1); the normal 0.25 (0, 0, 1) + 0.75 (1, 0, 0), not renormalised.
    expectNear(readVector(*buffer_.skinnedBuffer, video::EVA_POSITION, 2),
               core::vector3df(0.25f, 0.5f, -0.75f));
    expectNear(readVector(*buffer_.skinnedBuffer, video::EVA_NORMAL, 2), core::vector3df(0.75f, 0, 0.25f));
    expectNear(readVector(*buffer_.skinnedBuffer, video::EVA_POSITION, 0), core::vector3df(0, 0, 0));
}

// The bone-by-bone sum: every vertex of the buffer from zero, then each bone's influences in its list's
// order, each added to what the vertex holds.
std::vector<core::vector3df> boneByBoneSums(const SSkinData::SBufferInfluences& influences,
                                            const std::vector<core::matrix4>& palette,
                                            const std::vector<core::vector3df>& source, bool rotateOnly) {
    std::vector<core::vector3df> sums(source.size(), core::vector3df(0, 0, 0));
    // The lists and the palette are matched by position, so the palette needs at least as many
    // matrices as there are lists.
    for (size_t k = 0; k < influences.bones.size(); ++k) {
        const core::matrix4& m = palette[k];
        for (const SSkinData::SInfluence& influence : influences.bones[k]) {
            const core::vector3df& v = source[influence.vertex];
            // Directions use the 3x3 part alone. Entries 12 to 14, the translation, are left out,
            // since a bone's place must not bend a normal.
            const core::vector3df moved = rotateOnly ? core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8],
                                                                       v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                                                                       v.X * m[2] + v.Y * m[6] + v.Z * m[10])
                                                     : m.transformedVect(v);
            // The order of these additions is part of the expected result: float addition is not
            // associative, so summing in another order, or blending the matrices first, could
            // change the last bits. A vertex listed twice is added twice, and one never listed
            // stays at zero.
            sums[influence.vertex] = sums[influence.vertex] + moved * influence.weight;
        }
    }
    return sums;
}

// Random weights, vertices listed twice by a bone or by none, and bones of any rotation, scale and
// place: each deformed position and normal is the bone-by-bone sum to the bit.
TEST_F(SkinTechniqueTest, DeformedVerticesAreTheBoneByBoneSumsToTheBit) {
    constexpr uint32_t kStripVertices = 6;
    constexpr int kRounds = 20;
    // The fixed seed makes a failure repeatable. The order in which function arguments are
    // evaluated may differ between compilers, but the expected sums are computed from the same
    // matrices, so the test does not depend on it.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    const auto randomMatrix = [&] {
        return rowMatrix(
            {value(random), value(random), value(random)}, {value(random), value(random), value(random)},
            {value(random), value(random), value(random)}, {value(random), value(random), value(random)});
    };
    std::vector<core::vector3df> positions, normals;
    // The source vectors are read once, ahead of the rounds, as skinning writes to a separate
    // buffer and leaves its source alone.
    for (uint32_t v = 0; v < kStripVertices; ++v) {
        positions.push_back(readVector(*buffer_.sourceBuffer, video::EVA_POSITION, v));
        normals.push_back(readVector(*buffer_.sourceBuffer, video::EVA_NORMAL, v));
    }
    for (int round = 0; round < kRounds; ++round) {
        // A bone gets 0 to 2 entries for each of six passes, up to 12 in all. The pass number is
        // not the vertex: that is drawn separately, which is how a bone comes to name one vertex
        // several times and another not at all.
        for (auto& bone : skin_.bufferInfluences[0].bones) {
            bone.clear();
            for (uint32_t v = 0; v < kStripVertices; ++v)
                for (uint32_t times = random() % 3; times > 0; --times)
                    bone.push_back({value(random), static_cast<uint16_t>(random() % kStripVertices)});
        }
        bone1_->absolute = randomMatrix();
        bone2_->absolute = randomMatrix();
        // The matrices were replaced directly, so the flag has to say that the palette is out of
        // date; otherwise the old one could be used again.
        state_.flags |= SSkinningState::ESF_PALETTE;
        // A new buffer each round, so that prepareBuffer runs on this round's influences. Its skin
        // pointer aims into the bufferInfluences vector, which must not grow or shrink while the
        // buffer is in use.
        SSkinBuffer buffer;
        buffer.sourceBuffer = buffer_.sourceBuffer;
        buffer.skin = &skin_.bufferInfluences[0];
        ASSERT_TRUE(technique_.prepareBuffer(buffer, driver()));
        os::Timer::tick();
        technique_.skinBuffer(buffer, driver());
        // The palette is read after skinBuffer, which brings it up to date from the bones. Taken
        // earlier, it would still hold the matrices of the previous round.
        const auto expectedPositions =
            boneByBoneSums(skin_.bufferInfluences[0], state_.palette, positions, false);
        const auto expectedNormals = boneByBoneSums(skin_.bufferInfluences[0], state_.palette, normals, true);
        for (uint32_t v = 0; v < kStripVertices; ++v) {
            const core::vector3df position = readVector(*buffer.skinnedBuffer, video::EVA_POSITION, v);
            const core::vector3df normal = readVector(*buffer.skinnedBuffer, video::EVA_NORMAL, v);
            EXPECT_TRUE(position == expectedPositions[v] && normal == expectedNormals[v])
                << "round " << round << ", vertex " << v;
        }
    }
}

// A buffer of `vertices` vertices whose position, normal, tangent and binormal lie side by side, each
// vertex's four vectors filled by `vector` (vertex, which of the four).
boost::intrusive_ptr<scene::CMeshBuffer>
fourVectorBuffer(video::IVideoDriver* driver, uint32_t vertices,
                 const std::function<core::vector3df(uint32_t, uint32_t)>& vector) {
    // One vertex takes 4 * 12 = 48 bytes, so nine vertices take 432. The callback runs once per
    // vector, vertex by vertex and k from 0 to 3; a caller that records its values may count on
    // that order.
    constexpr uint32_t kVectorsAVertex = 4;
    const uint32_t mask = 1u << video::EVA_POSITION | 1u << video::EVA_NORMAL | 1u << video::EVA_TANGENT0 |
                          1u << video::EVA_BINORMAL0;
    const uint32_t bytes = vertices * kVectorsAVertex * sizeof(core::vector3df);
    auto* data = new uint8_t[bytes];
    for (uint32_t v = 0; v < vertices; ++v)
        for (uint32_t k = 0; k < kVectorsAVertex; ++k) {
            const core::vector3df value = vector(v, k);
            // Vector k of vertex v starts at (4v + k) * 12 bytes: the normal (k = 1) of vertex 2
            // at 108. The order of k has to match the layout that setStreams derives from the
            // mask.
            std::memcpy(data + (v * kVectorsAVertex + k) * sizeof(value), &value, sizeof(value));
        }
    boost::intrusive_ptr<video::IBuffer> buffer =
        driver->createBuffer(video::EBT_VERTEX, video::EBU_NONE, bytes, nullptr, false);
    buffer->resetClientData(bytes, data, true, false);
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(mask);
    streams->setStreams(buffer, mask, false, false);
    streams->setVertexCount(vertices);
    // Just the vertex range is filled in, without indices or primitives, as the skinning tested
    // here works on vertices alone.
    video::CPrimitiveStream range;
    range.endVertex = vertices;
    return new scene::CMeshBuffer(streams, range);
}

// Tangents and binormals turn with their bones as normals do: to the bit, each its own sum.
TEST_F(SkinTechniqueTest, TangentsAndBinormalsAreTheBoneByBoneSumsToTheBit) {
    constexpr uint32_t kVertices = 9;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<core::vector3df> vectors[4];
    SSkinBuffer buffer;
    // The callback keeps a copy of what it hands out. Since it is called in vertex order,
    // vectors[k][v] is later the source value of vertex v.
    buffer.sourceBuffer = fourVectorBuffer(driver(), kVertices, [&](uint32_t, uint32_t k) {
        vectors[k].emplace_back(value(random), value(random), value(random));
        return vectors[k].back();
    });
    for (auto& bone : skin_.bufferInfluences[0].bones) {
        bone.clear();
        // Each bone takes a vertex with a chance of three in four and at most once, so some
        // vertices may follow one bone or none.
        for (uint32_t v = 0; v < kVertices; ++v)
            if (random() % 4 != 0) bone.push_back({value(random), static_cast<uint16_t>(v)});
    }
    buffer.skin = &skin_.bufferInfluences[0];
    // This buffer has nine vertices where the strip has six, so the per-vertex influence records
    // are resized along with it.
    skin_.influenceVertexCount = kVertices;
    skin_.influenceData.assign(kVertices * skin_.getInfluenceStride(), 0);
    // Bone 2 keeps the quarter turn from the constructor; the palette mixes one irregular matrix
    // with one pure rotation.
    bone1_->absolute = rowMatrix({value(random), value(random), value(random)}, {value(random), 1, 0},
                                 {0, value(random), 1}, {value(random), 0, value(random)});
    state_.flags |= SSkinningState::ESF_PALETTE;
    ASSERT_TRUE(technique_.prepareBuffer(buffer, driver()));
    os::Timer::tick();
    technique_.skinBuffer(buffer, driver());
    const uint32_t attributes[] = {video::EVA_POSITION, video::EVA_NORMAL, video::EVA_TANGENT0,
                                   video::EVA_BINORMAL0};
    for (uint32_t k = 0; k < 4; ++k) {
        // Position (k = 0) takes the translation as well; the other three are directions and are
        // just turned.
        const auto expected = boneByBoneSums(skin_.bufferInfluences[0], state_.palette, vectors[k], k != 0);
        for (uint32_t v = 0; v < kVertices; ++v)
            EXPECT_TRUE(readVector(*buffer.skinnedBuffer, attributes[k], v) == expected[v])
                << "attribute " << attributes[k] << ", vertex " << v;
    }
}

// The second skinBuffer falls in the same frame, so the result stays as it was although bone 1 has
// moved. After the tick, bone 1 no longer lifts the vertex: 0.25 (1, 0, 0) + 0.75 (0, 0, -1) =
// (0.25, 0, -0.75).
TEST_F(SkinTechniqueTest, ABufferIsDeformedOnceAFrame) {
    ASSERT_TRUE(technique_.prepareBuffer(buffer_, driver()));
    technique_.skinBuffer(buffer_, driver());
    bone1_->absolute = core::matrix4();
    state_.flags |= SSkinningState::ESF_PALETTE;
    technique_.skinBuffer(buffer_, driver());
    expectNear(readVector(*buffer_.skinnedBuffer, video::EVA_POSITION, 2),
               core::vector3df(0.25f, 0.5f, -0.75f));
    os::Timer::tick();
    technique_.skinBuffer(buffer_, driver());
    expectNear(readVector(*buffer_.skinnedBuffer, video::EVA_POSITION, 2), core::vector3df(0.25f, 0, -0.75f));
}

// Refusal has to come from prepareBuffer, before anything is written: the skinned buffer stays
// null, and a later skinBuffer must cope with that.
TEST_F(SkinTechniqueTest, AnInfluenceOnAVertexPastTheBufferIsRefused) {
    skin_.bufferInfluences[0].bones[1].push_back({1.0f, 6}); // the strip has vertices 0 to 5
    EXPECT_FALSE(technique_.prepareBuffer(buffer_, driver()));
    EXPECT_FALSE(buffer_.skinnedBuffer);
    EXPECT_TRUE(logged(ELL_ERROR, "influences of buffer 0 do not fit its 6 vertices"));
    technique_.skinBuffer(buffer_, driver()); // nothing to deform
}

// The strip's vertices are 24 bytes, position then normal, six of them: 144 bytes. A stream the file
// places past that buffer leaves the part unbuilt; a stream moved there after the buffer was built is
// refused by the skin.
TEST_F(SkinTechniqueTest, AStreamPastItsVertexBufferIsRefused) {
    // The normals fit exactly at offset 12: the last one starts at 12 + 5 * 24 = 132 and ends at
    // 144. At offset 16 it ends at 148. The loader's message uses the name, the skin's message the
    // attribute number.
    const struct {
        size_t source;
        uint32_t offset;
        uint32_t attribute;
        const char* name;
    } cases[] = {{1, 16, video::EVA_NORMAL, "Normal"}, // the last normal ends 4 bytes past the buffer
                 {0, 1u << 20, video::EVA_POSITION, "Position"}}; // far past it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // Emptied for each case, so that a message left by the previous case cannot satisfy the
        // checks.
        logger_->entries.clear();
        bdae::SDatabaseSource damaged = bdae::twoBoneStrip();
        damaged.geometries[0].mesh.sources[c.source].offset = c.offset;
        const CColladaDatabase database = open(damaged);
        const boost::intrusive_ptr<collada::IMesh> mesh = database.constructGeometry(driver(), "strip");
        // The mesh itself is still created; just the damaged part is missing, either as a null
        // buffer or as one without streams.
        ASSERT_TRUE(mesh);
        // The part reading past the buffer is not built.
        EXPECT_FALSE(mesh->getMeshBuffer(0) && mesh->getMeshBuffer(0)->getVertexStreams());
        EXPECT_TRUE(logged(ELL_ERROR, std::string("the ") + c.name + " stream (offset " +
                                          std::to_string(c.offset) +
                                          ", stride 24) reads past its vertex buffer"));

        const video::CVertexStreams& good = *buffer_.sourceBuffer->getVertexStreams();
        // The loader refuses such a stream, so the skin's own check is reached by moving the
        // offset afterwards. That is done on a copy of the stream set, which leaves buffer_ intact
        // for the next case.
        const boost::intrusive_ptr<video::CVertexStreams> moved =
            video::CVertexStreams::create(good.getAttributeMask());
        moved->copyStreams(good, good.getAttributeMask(), 0, false);
        moved->setVertexCount(good.getVertexCount());
        moved->getStream(c.attribute)->offset = c.offset;
        SSkinBuffer afterwards;
        afterwards.sourceBuffer = new scene::CMeshBuffer(moved, buffer_.sourceBuffer->getPrimitiveStream());
        EXPECT_FALSE(technique_.prepareBuffer(afterwards, driver()));
        EXPECT_FALSE(afterwards.skinnedBuffer);
        EXPECT_TRUE(logged(ELL_ERROR, "stream of attribute " + std::to_string(c.attribute) +
                                          " of buffer 0 lies past its vertex buffer"));
        technique_.skinBuffer(afterwards, driver());
    }
}

// The colour mode is not set on the technique; prepareBuffer derives it from the material, whose
// shader asks for a directional light in the bones' space. Material, driver and light therefore
// have to be in place before that call.
TEST_F(SkinTechniqueTest, ColourGenerationWritesTheLightVectorInTheBonesFrame) {
    lumoratest::ProfileDriver fixed(video::EDT_OGLES1);
    video::SFixedGLShaderVertexState vertex;
    vertex.setColorGen(video::SFixedGLShaderVertexState::ECG_SKINNED_OBJECT_SPACE_DIRECTIONAL);
    video::SFixedGLShaderFragmentState fragment;
    const boost::intrusive_ptr<video::IShader> shader = new video::CFixedGLShader(
        1, "light colours", &fixed, &vertex, &fragment, video::SFixedGLDriverLimits());
    buffer_.material =
        video::CMaterial::allocate(testsupport::RendererBuilder()
                                       .parameter("light", video::ESPT_LIGHT, video::ESPVT_LIGHT)
                                       .technique("Default")
                                       .pass(shader)
                                       .build(&fixed, "light colours"),
                                   "light colours", 0);
    // The light's third row is (0, 0, 1); the bones stay where they were bound.
    const boost::intrusive_ptr<video::CLight> light = new video::CLight();
    ASSERT_TRUE(buffer_.material->setParameter(0, 0, light.get()));
    // With both bones at the default matrix the palette changes nothing, so the light vector
    // reaches the colours unturned and the positions stay put.
    bone1_->absolute = core::matrix4();
    bone2_->absolute = core::matrix4();
    // Vertices 0 to 4 follow bone 1 alone; vertex 5 follows nothing.
    const float one = 1.0f;
    // The weight is a float at byte 4 of the record; the bytes before it stay 0 and select the
    // first bone. The data is a byte array, hence memcpy.
    for (uint32_t v = 0; v < 5; ++v)
        std::memcpy(&skin_.influenceData[v * skin_.getInfluenceStride() + 4], &one, sizeof(one));

    ASSERT_TRUE(technique_.prepareBuffer(buffer_, &fixed));
    EXPECT_EQ(technique_.getColorGenMode(), lumora::collada::detail::CSoftwareSkinTechnique::ECG_DIRECTIONAL);
    technique_.skinBuffer(buffer_, &fixed);
    // Generated colours are stored as four floats, not as packed bytes. The mapping ends with the
    // lambda, so the buffer is not left mapped between checks.
    const auto colour = [this](uint32_t v) {
        const video::SVertexStream* stream =
            buffer_.skinnedBuffer->getVertexStreams()->getStream(video::EVA_COLOR0);
        video::CScopedBufferMapping mapping(stream->buffer.get(), 0, video::EBMA_READ);
        core::vector4df value;
        std::memcpy(&value, mapping.data() + stream->offset + size_t(v) * stream->stride, sizeof(float) * 4);
        return value;
    };
    // A component c in -1 to 1 is stored as 0.5 + 0.5c, so (0, 0, 1) becomes (0.5, 0.5, 1). Vertex
    // 5 has no weight, its vector stays zero, and 0.5 comes out three times; alpha is 1 either
    // way.
    EXPECT_EQ(colour(0), core::vector4df(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(colour(3), core::vector4df(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(colour(5), core::vector4df(0.5f, 0.5f, 0.5f, 1.0f));
    // In this mode the position too comes from influenceData: the bone lists still name vertex 2
    // alone, yet vertex 4 keeps its place at (2, 0, 0) instead of falling to zero.
    expectNear(readVector(*buffer_.skinnedBuffer, video::EVA_POSITION, 4), core::vector3df(2, 0, 0));
}

} // namespace
