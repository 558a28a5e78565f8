// The OpenGL ES 2.0 driver on the headless Mesa context draws the same picture with the draw batch as
// without it, in fewer GL draws: the batch's vertices are moved on the processor, drawn under an
// identity world matrix, with each material's values.
#include "EngineEnvironment.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"

#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
const SColor kClearColour(10, 200, 30, 255);
// The quad is 0.2 wide and high in clip space, which covers 0.2 * 64 / 2 = 6.4 by 0.2 * 32 / 2 =
// 3.2 pixels, enough to contain the pixel sampled at its centre.
constexpr float kHalfSide = 0.1f;
constexpr int kQuads = 6;
// Larger than the quad's side, so neighbours never overlap and the drawing order cannot change the
// picture.
constexpr float kStep = 0.3f;

// The matrix is the sole thing that moves a vertex here, so a batched quad lands in its place only
// if its vertices were already moved before the draw.
const char* const kMovedVertex = "attribute vec4 position;\nuniform mat4 worldViewProjection;\n"
                                 "void main() { gl_Position = worldViewProjection * position; }\n";
const char* const kTintFragment =
    "precision mediump float;\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

// GL draws of the driver, counted through its entry-point set.
size_t gDraws = 0;
// A GL entry point is a plain function pointer with no room for an object, hence the global
// counter. The call is passed on so that real pixels are drawn.
void GL_APIENTRY countDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++gDraws;
    glDrawArrays(mode, first, count);
}
void GL_APIENTRY countDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++gDraws;
    glDrawElements(mode, count, type, indices);
}

class GLDriverBatchingMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen_.reset(new testsupport::MesaScreen(kWidth, kHeight));
        ASSERT_TRUE(screen_->ready());
        ASSERT_TRUE(detail::loadProgrammableGLFunctions(functions_));
        // The counting functions replace the loaded ones before the driver is given the set.
        functions_.DrawArrays = &countDrawArrays;
        functions_.DrawElements = &countDrawElements;
        driver = new testsupport::OpenGLES2DriverDouble(functions_, {kWidth, kHeight});
        ASSERT_TRUE(driver->genericDriverInit({kWidth, kHeight}));
        driver->setClearColor(kClearColour);
    }
    void TearDown() override {
        // Materials go before the driver they were made with, and the driver before the screen,
        // because releasing GL objects needs the context to be alive. The engine goes last.
        materials.clear();
        driver.reset();
        screen_.reset();
        EngineTest::TearDown();
    }

    static boost::intrusive_ptr<io::IReadFile> file(const char* text, const char* name) {
        return new io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), name, false);
    }

    // Two materials of one tinting program: red and blue.
    void makeMaterials() {
        const boost::intrusive_ptr<IShader> shader = driver->getGLSLShaderManager()->createShader(
            "tinted", "moved.vs", "", "tint.fs", "", file(kMovedVertex, "moved.vs").get(),
            file(kTintFragment, "tint.fs").get());
        ASSERT_TRUE(shader);
        const SShaderParameterDef* tint = nullptr;
        // The parameter is looked up by name since its index depends on the shader's own parameter
        // list; its type is needed for the renderer below.
        for (uint16_t i = 0; i < shader->getParameterCount(0); ++i)
            if (std::string(shader->getParameters(0)[i].Name.c_str()) == "tint")
                tint = &shader->getParameters(0)[i];
        ASSERT_NE(tint, nullptr);
        const boost::intrusive_ptr<CMaterialRenderer> renderer =
            testsupport::RendererBuilder()
                .parameter("tint", tint->Type, ESPVT_FLOAT4)
                .technique("Default")
                .pass(shader, std::vector<uint16_t>{0})
                .build(driver.get(), "tinted");
        driver->getMaterialRendererManager().addRenderer(renderer);
        // Index 0 is red and index 1 is blue, the numbering that drawRow uses. Both materials
        // share one renderer, so the batch has to split on parameter values and not merely on a
        // change of program.
        for (const core::vector4df& colour : {core::vector4df(1, 0, 0, 1), core::vector4df(0, 0, 1, 1)}) {
            materials.push_back(CMaterial::allocate(renderer, "tinted", 0));
            ASSERT_TRUE(materials.back()->setParameterCvt(0, 0, colour));
        }
    }

    // A quad of side 0.2 around the origin, as an indexed triangle list in client memory.
    boost::intrusive_ptr<CVertexStreams> makeQuadStreams() {
        // Lower left, lower right, upper left, upper right.
        const float corners[] = {-kHalfSide, -kHalfSide, 0, kHalfSide, -kHalfSide, 0,
                                 -kHalfSide, kHalfSide,  0, kHalfSide, kHalfSide,  0};
        // The mask has a single bit, so the first stream is the position.
        boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(1u << EVA_POSITION);
        SVertexStream& position = *streams->begin();
        position.buffer = driver->createBuffer(EBT_VERTEX, EBU_NONE, sizeof(corners), nullptr, false);
        // The batch moves vertices on the processor, so they must be readable in client memory.
        position.buffer->resetClientData(sizeof(corners), new uint8_t[sizeof(corners)], true, false);
        std::memcpy(position.buffer->getClientData(), corners, sizeof(corners));
        position.valueType = EVAVT_FLOAT;
        position.componentCount = 3;
        position.stride = 3 * sizeof(float);
        streams->setVertexCount(4);
        return streams;
    }

    CPrimitiveStream makeQuadTriangles() {
        // Two triangles sharing the diagonal from vertex 1 to vertex 2, both counter-clockwise
        // with the corner order above.
        const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        CPrimitiveStream primitives;
        primitives.indexBuffer = driver->createBuffer(EBT_INDEX, EBU_NONE, sizeof(indices), nullptr, false);
        primitives.indexBuffer->resetClientData(sizeof(indices), new uint8_t[sizeof(indices)], true, false);
        std::memcpy(primitives.indexBuffer->getClientData(), indices, sizeof(indices));
        primitives.indexType = EIT_16BIT;
        primitives.indexCount = 6;
        primitives.primitiveType = EPT_TRIANGLES;
        // One past the highest index used, 3.
        primitives.endVertex = 4;
        return primitives;
    }

    // A row of quads moved along x by their world matrices, three red, two blue, one red; the GL
    // draws it took and the picture.
    std::vector<Pixel> drawRow(bool batching, size_t& draws) {
        driver->setOption(EDO_BATCHING, batching);
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        const boost::intrusive_ptr<CVertexStreams> streams = makeQuadStreams();
        const CPrimitiveStream primitives = makeQuadTriangles();
        const int colours[kQuads] = {0, 0, 0, 1, 1, 0};
        gDraws = 0;
        for (int quad = 0; quad < kQuads; ++quad) {
            core::matrix4 world;
            // Element 12 is the x translation, running from -0.75 for quad 0 to 0.75 for quad 5;
            // with the half side of 0.1 the whole row stays on the screen.
            world[12] = -0.75f + kStep * float(quad);
            world[13] = quad % 2 ? 0.4f : -0.4f;
            driver->setTransform(ETS_WORLD, world);
            driver->setMaterial(materials[size_t(colours[quad])], nullptr);
            driver->draw(streams, primitives, nullptr, nullptr);
        }
        // Draws wait in the batch until something forces them out. Without this the final red quad
        // would be missing from both the count and the picture.
        driver->flushBatch();
        draws = gDraws;
        return screen_->readPixels();
    }

    // The pixel of the centre of quad n, in window pixels, bottom row first.
    Pixel centreOf(const std::vector<Pixel>& pixels, int quad) const {
        // The same placement as in drawRow, and the two must change together. Clip space -1 to 1
        // maps to the window: quad 0 at (-0.75, -0.4) gives 0.25 * 32 = 8 and 0.6 * 16 = 9.6, cut
        // to pixel (8, 9).
        const float x = -0.75f + kStep * float(quad);
        const float y = quad % 2 ? 0.4f : -0.4f;
        return screen_->at(pixels, int32_t((x + 1) * kWidth / 2), int32_t((y + 1) * kHeight / 2));
    }

    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    std::vector<boost::intrusive_ptr<CMaterial>> materials;

private:
    std::unique_ptr<testsupport::MesaScreen> screen_;
    detail::CProgrammableGLFunctionPointerSet functions_;
};

TEST_F(GLDriverBatchingMesaTest, TheBatchedPictureIsTheUnbatchedOne) {
    makeMaterials();
    size_t unbatchedDraws = 0, batchedDraws = 0;
    const std::vector<Pixel> unbatched = drawRow(false, unbatchedDraws);
    const std::vector<Pixel> batched = drawRow(true, batchedDraws);
    EXPECT_EQ(unbatchedDraws, size_t(kQuads));
    // The material changes twice: red, blue, red.
    EXPECT_EQ(batchedDraws, 3u);
    const Pixel red{255, 0, 0}, blue{0, 0, 255}, clear{kClearColour.r, kClearColour.g, kClearColour.b};
    // The same order as the colour indices 0, 0, 0, 1, 1, 0 in drawRow.
    const Pixel expected[kQuads] = {red, red, red, blue, blue, red};
    for (int quad = 0; quad < kQuads; ++quad) {
        SCOPED_TRACE(quad);
        EXPECT_TRUE(centreOf(unbatched, quad) == expected[quad]);
    }
    EXPECT_TRUE(unbatched.front() == clear); // the lower left corner, outside every quad
    // The whole picture is compared exactly. The unbatched one was checked against known colours
    // first, so two equally wrong pictures of the quads cannot pass.
    EXPECT_TRUE(batched == unbatched);
}

} // namespace
