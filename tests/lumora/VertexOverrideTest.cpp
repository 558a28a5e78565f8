/*
 * Runs vertices through core::overrideVertexStreams on the CPU and checks the positions and
 * texture coordinates that come out. The fixture ties a shader double, a renderer and a material
 * together, so values set on the material reach the coordinates through the shader's parameter
 * links. A test fills the source set, sets the material parameters, decode record or world matrix,
 * calls convert() and then reads the destination set. Both sets share one interleaved layout,
 * which the helpers rely on when they address floats directly.
 */
#include "lumora/video/material/VertexOverride.h"

#include "EngineEnvironment.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "support/BatchDoubles.h"
#include "support/MaterialFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

constexpr uint32_t kMask = 1u << EVA_POSITION | 1u << EVA_TEXCOORD0;
constexpr uint32_t kVertices = 2;
constexpr uint32_t kStride = 20; // three floats of position, two of texture coordinates

// Reads a position and one set of texture coordinates; the coordinates are tied to a texture matrix,
// a scale with the offset of its sub id, and a 3D offset.
class TexCoordShader : public testsupport::ShaderDouble {
public:
    TexCoordShader(IVideoDriver* driver)
        : ShaderDouble(1, "moved coordinates", driver,
                       {1,
                        {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                         {"texmat", ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4, 1},
                         {"uvScale", ESPT_TEXCOORD_SCALE, ESPVT_FLOAT2, 1, 0xFFFFFFFFu, 0},
                         {"uvOffset", ESPT_TEXCOORD_OFFSET, ESPVT_FLOAT2, 1, 0xFFFFFFFFu, 0},
                         {"shift3", ESPT_TEXCOORD_OFFSET, ESPVT_FLOAT3, 1, 0xFFFFFFFFu, 1}}}),
          attributes_{{"Vertex", EVA_POSITION, EVAVT_FLOAT, 1, 0, 0xFFFF},
                      {"TexCoord0", EVA_TEXCOORD0, EVAVT_FLOAT, 1, 1, 0xFFFF}} {
        // The call waits for the constructor's body because the base class is built before
        // attributes_ and links_ exist. In links_, position has the empty range 3 to 3 and the
        // coordinates have 3 to 7, which holds the shader parameters 1, 2, 3 and 4 in the order
        // they are applied. Parameter 0, the mvp matrix, is tied to neither.
        setVertexAttributes(attributes_, 2, links_);
    }

private:
    SShaderVertexAttributeDef attributes_[2];
    // Start offsets of the two attributes and the end, then the texture coordinates' parameters.
    const uint16_t links_[7] = {3, 3, 7, 1, 2, 3, 4};
};

class VertexOverrideTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shader = new TexCoordShader(&driver);
        // The material numbers its parameters from 0 in this order, one less than the shader does,
        // since the shader's list starts with mvp. The tests pass these material numbers to
        // setParameter.
        renderer = testsupport::RendererBuilder()
                       .parameter("texmat", ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4)
                       .parameter("uvScale", ESPT_TEXCOORD_SCALE, ESPVT_FLOAT2)
                       .parameter("uvOffset", ESPT_TEXCOORD_OFFSET, ESPVT_FLOAT2)
                       .parameter("shift3", ESPT_TEXCOORD_OFFSET, ESPVT_FLOAT3)
                       .technique("Default")
                       .pass(shader, {0, 1, 2, 3})
                       .build(&driver, "moved");
        material = CMaterial::allocate(renderer, nullptr, 0);
        source = makeStreams();
        destination = makeStreams();
    }

    // Gives a set with its own buffer, so writing to the destination cannot disturb the source.
    boost::intrusive_ptr<CVertexStreams> makeStreams() {
        boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(kMask);
        boost::intrusive_ptr<IBuffer> buffer =
            driver.createBuffer(EBT_VERTEX, EBU_NONE, kVertices * kStride, nullptr, false);
        // The empty parentheses zero the 40 bytes, so whatever a test does not write reads as 0.
        buffer->resetClientData(kVertices * kStride, new uint8_t[kVertices * kStride](), true, false);
        streams->setStreams(buffer, kMask, false, false);
        streams->setVertexCount(kVertices);
        return streams;
    }

    // Position starts at offset 0 of the buffer, so floats 0 to 2 of a vertex are its position and
    // 3 and 4 its texture coordinates. The vertex number is not checked against kVertices.
    static float* vertex(CVertexStreams& streams, uint32_t v) {
        return reinterpret_cast<float*>(
            static_cast<uint8_t*>(streams.getStream(EVA_POSITION)->buffer->getClientData()) + v * kStride);
    }

    void convert() {
        uint8_t map[EVA_COUNT];
        // Attributes left at 0xFF take no part. Position and coordinates get 0 and 1, their order
        // in the shader's attribute table as well as in both stream sets, so one map can serve
        // source and destination.
        std::memset(map, 0xFF, sizeof(map));
        map[EVA_POSITION] = 0;
        map[EVA_TEXCOORD0] = 1;
        core::overrideVertexStreams(map, *source, 0, kVertices, map, *destination, *material, 0, driver, 0,
                                    0xFFFFFFFFu);
    }

    // Members are destroyed in reverse order, so the driver, declared first, outlives the shader,
    // renderer, material and buffers made with it.
    testsupport::BatchRecordingDriver driver;
    boost::intrusive_ptr<IShader> shader;
    boost::intrusive_ptr<CMaterialRenderer> renderer;
    boost::intrusive_ptr<CMaterial> material;
    boost::intrusive_ptr<CVertexStreams> source;
    boost::intrusive_ptr<CVertexStreams> destination;
};

TEST_F(VertexOverrideTest, TextureCoordinatesMoveThroughTheTiedParametersInListOrder) {
    core::matrix4 doubleU;
    doubleU[0] = 2.0f;
    ASSERT_TRUE(material->setParameter(0, 0, doubleU));
    ASSERT_TRUE(material->setParameter(1, 0, core::vector2df(0.5f, 3.0f)));
    ASSERT_TRUE(material->setParameter(2, 0, core::vector2df(0.25f, -1.0f)));
    ASSERT_TRUE(material->setParameter(3, 0, core::vector3df(100.0f, 100.0f, 100.0f)));
    const float uv[kVertices][2] = {{1.0f, 1.0f}, {0.5f, 0.0f}};
    for (uint32_t v = 0; v < kVertices; ++v)
        std::memcpy(vertex(*source, v) + 3, uv[v], sizeof(uv[v]));

    convert();
    // u: doubled, then halved and moved by 0.25; v: tripled and moved by -1. The 3D offset lies in the
    // fourth row, which 2D coordinates do not reach.
    for (uint32_t v = 0; v < kVertices; ++v) {
        // Vertex 0 ends at (1.25, 2) and vertex 1 at (0.75, -1). The order matters: moving before
        // scaling would give vertex 0 a u of (2 + 0.25) x 0.5 = 1.125.
        EXPECT_FLOAT_EQ(vertex(*destination, v)[3], uv[v][0] * 2.0f * 0.5f + 0.25f) << v;
        EXPECT_FLOAT_EQ(vertex(*destination, v)[4], uv[v][1] * 3.0f - 1.0f) << v;
    }
}

TEST_F(VertexOverrideTest, DecodedPositionsAreNormalizedBeforeTheWorldMatrix) {
    // The scale comes first and the offset second.
    source->setDecode(EVA_POSITION, SDecodeRecord{{2, 2, 2}, {1, 0, 0}});
    core::matrix4 world;
    world.setTranslation(10.0f, 0.0f, 0.0f);
    // The world matrix is not an argument of the conversion but is taken from the driver, so it
    // has to be set before convert().
    driver.setTransform(ETS_WORLD, world);
    const float p[3] = {1.0f, 2.0f, 3.0f};
    // Only vertex 0 is filled and checked; the other keeps its zeros.
    std::memcpy(vertex(*source, 0), p, sizeof(p));

    convert();
    // (p x 2 + (1, 0, 0)) + (10, 0, 0)
    EXPECT_FLOAT_EQ(vertex(*destination, 0)[0], 13.0f);
    // Applying the world matrix before decoding would give an x of (1 + 10) x 2 + 1 = 23 instead
    // of 13.
    EXPECT_FLOAT_EQ(vertex(*destination, 0)[1], 4.0f);
    EXPECT_FLOAT_EQ(vertex(*destination, 0)[2], 6.0f);
}

} // namespace
