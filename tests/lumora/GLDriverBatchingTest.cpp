// Both OpenGL ES drivers draw through the draw batch: small compatible draws reach GL as one
// glDrawElements over the batch's triangle indices, against a recording entry-point set.
#include "EngineEnvironment.h"
#include "support/BatchDoubles.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingFixedGLFunctions.h"

#include "lumora/video/material/FixedGLShaderManager.h"
#include "lumora/video/material/Material.h"

#include <GLES/gl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

const core::dimension2d<int32_t> kScreen(64, 32);
constexpr uint32_t kQuadVertices = 4;
// One vertex past the limit, the smallest count that exceeds it.
constexpr uint32_t kLargeVertices = IVideoDriver::kBatchVertexLimit + 1;
constexpr uint32_t kFloatsPerVertex = 8; // position, texture coordinates, normal
// Two triangles over vertices 0 to 3, sharing the edge between 1 and 2.
const std::vector<uint16_t> kQuadTriangles = {0, 1, 2, 2, 1, 3};

// What a sequence of draws sends to GL.
struct SDrawSequence {
    const char* what;
    bool batching;
    std::vector<uint32_t> vertexCounts; // one indexed quad per draw, over that many vertices
    // The number of glDrawElements calls expected, including those made by the final flush.
    size_t glDraws;
};

// In the last row the first two quads leave as one draw when the large one arrives, the large one
// is the second, and the last small quad goes out at the closing flush as the third.
const SDrawSequence kSequences[] = {
    {"batching off: each draw alone", false, {4, 4, 4, 4}, 4},
    {"batching on: one draw at the flush", true, {4, 4, 4, 4}, 1},
    {"a large draw flushes the batch and goes alone", true, {4, 4, kLargeVertices, 4}, 3},
};

class GLDriverBatchingTest : public lumoratest::EngineTest {
protected:
    void TearDown() override {
        // The material was made from a renderer that belongs to this driver, so it is let go
        // first, and the engine last.
        material.reset();
        driver.reset();
        EngineTest::TearDown();
    }

    // Position, texture coordinates and normal of each vertex, interleaved in client memory.
    boost::intrusive_ptr<CVertexStreams> makeStreams(uint32_t vertices) {
        const uint32_t mask = 1u << EVA_POSITION | 1u << EVA_TEXCOORD0 | 1u << EVA_NORMAL;
        // For four vertices this is 4 * 8 * 4 = 128 bytes.
        const uint32_t bytes = vertices * kFloatsPerVertex * sizeof(float);
        boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(mask);
        boost::intrusive_ptr<IBuffer> buffer = driver->createBuffer(EBT_VERTEX, EBU_NONE, 0, nullptr, false);
        // The parentheses zero the memory. The tests compare calls and indices, not positions, so
        // zeros are enough, and the batch still reads defined values.
        buffer->resetClientData(bytes, new uint8_t[bytes](), true, false);
        // All three attributes share the one buffer.
        streams->setStreams(buffer, mask, false, false);
        streams->setVertexCount(vertices);
        return streams;
    }

    // The indices touch just the first four vertices, so there must be at least four. The count
    // shows in endVertex, which is how a draw of two triangles can still span a large vertex
    // range.
    CPrimitiveStream makeQuad(uint32_t vertices) {
        CPrimitiveStream primitives;
        const uint32_t bytes = uint32_t(kQuadTriangles.size() * sizeof(uint16_t));
        primitives.indexBuffer = driver->createBuffer(EBT_INDEX, EBU_NONE, 0, nullptr, false);
        primitives.indexBuffer->resetClientData(bytes, new uint8_t[bytes], true, false);
        std::memcpy(primitives.indexBuffer->getClientData(), kQuadTriangles.data(), bytes);
        primitives.indexType = EIT_16BIT;
        primitives.indexCount = uint32_t(kQuadTriangles.size());
        primitives.primitiveType = EPT_TRIANGLES;
        primitives.endVertex = vertices;
        return primitives;
    }

    // Draws the sequence with the material, each draw moved by the world matrix, and flushes.
    void drawSequence(const SDrawSequence& sequence) {
        driver->setOption(EDO_BATCHING, sequence.batching);
        float x = 0;
        for (uint32_t vertices : sequence.vertexCounts) {
            core::matrix4 world;
            // Each draw gets a different world matrix, so merging them cannot rest on the matrices
            // being equal.
            world[12] = x++;
            driver->setTransform(ETS_WORLD, world);
            driver->setMaterial(material, nullptr);
            // The streams and indices are built anew for each draw, so the batch has to gather
            // from separate buffers.
            driver->draw(makeStreams(vertices), makeQuad(vertices), nullptr, nullptr);
        }
        // Pending batched draws reach GL here at the latest, before the caller counts them.
        driver->flushBatch();
    }

    // Every sequence against the recorder's glDrawElements; the batch of four quads draws their
    // triangles one after the other from the batch's host-memory indices.
    void checkSequences(testsupport::RecordingGL& gl) {
        for (const SDrawSequence& sequence : kSequences) {
            SCOPED_TRACE(sequence.what);
            // The recorder keeps adding to its lists, so what the previous sequence left would
            // spoil the counts.
            gl.calls.clear();
            gl.clientIndices.clear();
            drawSequence(sequence);
            EXPECT_EQ(gl.callsNamed("glDrawElements").size(), sequence.glDraws);
            // The indices are compared where the whole sequence became one draw; other sequences
            // are checked by count alone.
            if (sequence.batching && sequence.glDraws == 1) {
                ASSERT_EQ(gl.clientIndices.size(), 1u);
                // Vertices are appended quad by quad, so indices shift by 4 for each: the first
                // quad keeps 0, 1, 2, 2, 1, 3 and the second becomes 4, 5, 6, 6, 5, 7.
                std::vector<uint32_t> expected;
                for (uint32_t quad = 0; quad < sequence.vertexCounts.size(); ++quad)
                    for (uint16_t index : kQuadTriangles)
                        expected.push_back(quad * kQuadVertices + index);
                EXPECT_EQ(gl.clientIndices[0], expected);
            }
        }
    }

    // A redraw repeats the last draw's primitives with its set-up: one glDrawElements over the same
    // indices and no other state call, counted as a draw.
    void checkRedraw(testsupport::RecordingGL& gl) {
        // With batching off the draw goes to GL at once and leaves its state set up, which the
        // redraw depends on.
        driver->setOption(EDO_BATCHING, false);
        driver->setMaterial(material, nullptr);
        const CPrimitiveStream quad = makeQuad(kQuadVertices);
        driver->draw(makeStreams(kQuadVertices), quad, nullptr, nullptr);
        // The counters are read after the first draw, so the checks at the end measure the redraw
        // alone.
        const uint32_t draws = driver->getFrameCounters()[EFC_3D_DRAW_CALLS];
        const uint32_t primitives = driver->getFrameCounters()[EFC_PRIMITIVES];
        gl.calls.clear();
        gl.clientIndices.clear();
        ASSERT_TRUE(driver->redrawImpl(quad, nullptr));
        const std::vector<std::string> calls = gl.stateCalls();
        ASSERT_EQ(calls.size(), 1u);
        // A search from the end limited to position 0 matches only at the start, so this tests for
        // a prefix.
        EXPECT_EQ(calls[0].rfind("glDrawElements(", 0), 0u);
        ASSERT_EQ(gl.clientIndices.size(), 1u);
        EXPECT_EQ(gl.clientIndices[0], std::vector<uint32_t>(kQuadTriangles.begin(), kQuadTriangles.end()));
        EXPECT_EQ(driver->getFrameCounters()[EFC_3D_DRAW_CALLS], draws + 1);
        // Six indices of a triangle list make 6 / 3 = 2 more primitives.
        EXPECT_EQ(driver->getFrameCounters()[EFC_PRIMITIVES], primitives + kQuadTriangles.size() / 3);
    }

    // A material of one pass of the shader, its renderer registered as the manager makes them.
    void useMaterialOf(const boost::intrusive_ptr<IShader>& shader) {
        // The shader has to come from the current driver, so the driver must be set and
        // initialised before this is called.
        const boost::intrusive_ptr<CMaterialRenderer> renderer =
            testsupport::RendererBuilder().technique("Default").pass(shader).build(driver.get(), "stone");
        driver->getMaterialRendererManager().addRenderer(renderer);
        material = CMaterial::allocate(renderer, "stone", 0);
    }

    boost::intrusive_ptr<IVideoDriver> driver;
    boost::intrusive_ptr<CMaterial> material;
};

TEST_F(GLDriverBatchingTest, TheProgrammableDriverDrawsCompatibleDrawsAsOneAndRedraws) {
    testsupport::RecordingGL gl;
    // The recorder needs its answers in place before the driver is initialised, since there is no
    // real GL behind it to supply them.
    gl.strings[GL_VERSION] = "OpenGL ES 2.0 build (52)";
    gl.strings[GL_SHADING_LANGUAGE_VERSION] = "OpenGL ES GLSL ES 1.00";
    gl.strings[GL_EXTENSIONS] = "";
    gl.integers[GL_MAX_TEXTURE_IMAGE_UNITS] = {8};
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = {8};
    // The raw pointer gives access to genericDriverInit on the concrete type, while the fixture's
    // member takes ownership on the next line.
    auto* programmable = new testsupport::OpenGLES2DriverDouble(gl.functions(), kScreen);
    driver = programmable;
    ASSERT_TRUE(programmable->genericDriverInit(kScreen));
    // The shader takes a free identifier from the manager and is then added to that same manager,
    // before a material uses it.
    boost::intrusive_ptr<IShader> shader =
        new testsupport::LitTexturedShader(driver->getShaderManager()->getFirstFreeID(), driver.get());
    driver->getShaderManager()->addShader(shader);
    useMaterialOf(shader);
    checkSequences(gl);
    checkRedraw(gl);
}

TEST_F(GLDriverBatchingTest, TheFixedFunctionDriverDrawsCompatibleDrawsAsOneAndRedraws) {
    testsupport::RecordingFixedGL gl;
    gl.strings[GL_VERSION] = "OpenGL ES-CM 1.1";
    gl.strings[GL_EXTENSIONS] = "GL_OES_framebuffer_object ";
    gl.integers[GL_MAX_TEXTURE_UNITS] = {2};
    gl.integers[GL_MAX_LIGHTS] = {8};
    auto* fixed = new testsupport::FixedGLDriverDouble(gl.fixedFunctions(), kScreen);
    driver = fixed;
    ASSERT_TRUE(fixed->genericDriverInit(kScreen));
    // The cast is unchecked and holds because this driver is the fixed-function one. Default
    // vertex and fragment states are enough, as the test looks at draws and not at shading.
    const boost::intrusive_ptr<IShader> shader =
        static_cast<CFixedGLShaderManager*>(driver->getShaderManager())
            ->createShader("", SFixedGLShaderVertexState(), SFixedGLShaderFragmentState());
    useMaterialOf(shader);
    checkSequences(gl);
    checkRedraw(gl);
}

} // namespace
