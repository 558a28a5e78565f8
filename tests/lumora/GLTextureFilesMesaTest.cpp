// Texture files loaded by the OpenGL ES 2.0 driver's texture manager on the headless Mesa context: a
// PNG, a PVRTC 4 bits per pixel PVR (decoded, as the context has no PVRTC) and a missing file, each
// drawn over the screen and read back.
#include "TextureLoadingFixture.h"

#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"
#include "support/PngWriter.h"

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

// One size serves both axes. Pixel 8, a quarter of the way, lies well inside the left or lower
// half of the screen, and pixel 24 well inside the other half.
constexpr int32_t kSize = 32;
constexpr uint32_t kPvrtcSide = 8; // two 4 x 4 blocks a side, the smallest PVRTC image
constexpr uint32_t kPvrtcBlockBytes = 8;

const char* const kTexturedVertex = "attribute vec4 position;\nattribute vec2 texcoord0;\nvarying vec2 uv;\n"
                                    "void main() { gl_Position = position; uv = texcoord0; }\n";
// The sampler carries the same name, "picture", as the renderer's parameter in SetUp, so a new
// name has to be given in both places.
const char* const kTexturedFragment = "precision mediump float;\nuniform sampler2D picture;\nvarying vec2 uv;\n"
                                      "void main() { gl_FragColor = texture2D(picture, uv); }\n";

// A PVRTC block whose two colours are both opaque magenta: colour A as 5:5:4 bits (red 31, blue 15),
// colour B as 5:5:5 (red 31, blue 31), each with its opaque bit; every modulation gives magenta.
constexpr uint32_t kMagentaColours = 0xFC1Fu << 16 | 0xFC1Eu;

// Builds 8 * 8 / 2 = 32 bytes, which is four blocks of 8. Each block is four modulation bytes,
// then the colour word with its lowest byte first: 1E FC 1F FC. As all blocks are equal, neither
// their order in the file nor the blending between neighbouring blocks can change the decoded
// colour.
std::string pvrtcMagenta() {
    testsupport::PvrFile pvr;
    pvr.width = pvr.height = kPvrtcSide;
    pvr.flags = textureloading::kPvrPvrtc4;
    pvr.bitsPerPixel = 4;
    pvr.dataSize = kPvrtcSide * kPvrtcSide / 2;
    for (uint32_t block = 0; block < pvr.dataSize / kPvrtcBlockBytes; ++block) {
        pvr.data.append(4, '\0'); // modulation: all colour A
        for (uint32_t shift = 0; shift < 32; shift += 8)
            pvr.data.push_back(char(kMagentaColours >> shift & 0xFF));
    }
    return testsupport::encodePvr(pvr);
}

// 2 x 2 RGBA texels in file order: red, green; blue, white.
std::string twoByTwoPng() {
    // Colour type 6 is RGBA in PNG, so a row is 2 * 4 = 8 bytes and the 16 bytes make two rows,
    // the first one red and green.
    testsupport::PngImage png;
    png.width = png.height = 2;
    png.colorType = 6;
    png.rows = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return testsupport::encodePng(png);
}

// Holds a driver on a real context plus one renderer with a single texture parameter. A test loads
// a texture through the driver's texture manager, passes it to drawQuad and looks at the returned
// pixels with at.
class GLTextureFilesMesaTest : public textureloading::TextureLoadingTest {
protected:
    // The order matters: the screen brings the GL context, the function table is loaded with that
    // context there, and the driver is built on the table. A failed ASSERT leaves SetUp early and
    // the test body is skipped, but TearDown still runs, with some of the pointers still null.
    void SetUp() override {
        screen_.reset(new testsupport::MesaScreen(kSize, kSize));
        ASSERT_TRUE(screen_->ready());
        ASSERT_TRUE(detail::loadProgrammableGLFunctions(functions_));
        driver = new testsupport::OpenGLES2DriverDouble(functions_, {kSize, kSize}, device_.get());
        ASSERT_TRUE(driver->genericDriverInit({kSize, kSize}));
        // The two temporary file objects live until the end of this whole statement, so the raw
        // pointers from get() stay valid during createShader.
        const boost::intrusive_ptr<IShader> shader = driver->getGLSLShaderManager()->createShader(
            "textured", "textured.vs", "", "textured.fs", "", file(kTexturedVertex, "textured.vs").get(),
            file(kTexturedFragment, "textured.fs").get());
        ASSERT_TRUE(shader);
        // The texture is the first and sole parameter, so its index is 0. drawQuad relies on that
        // index when it sets the texture.
        renderer_ = testsupport::RendererBuilder()
                        .parameter("picture", ESPT_TEXTURE, ESPVT_SAMPLER2D)
                        .technique("Default")
                        .pass(shader, std::vector<uint16_t>{0})
                        .build(driver.get(), "textured");
    }
    // Releases what uses the GL context before the context itself. The implicit destruction would
    // not do so: members go in reverse order of declaration, and driver, declared first, would
    // outlive screen_.
    void TearDown() override {
        material_.reset();
        renderer_.reset();
        driver.reset();
        screen_.reset();
    }

    // Wraps a shader text as a file. The length leaves out the closing zero, and the texts passed
    // in are string literals, which last for the whole run.
    static boost::intrusive_ptr<io::IReadFile> file(const char* text, const char* name) {
        return new io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), name, false);
    }

    // The texture over the whole screen, texture coordinate (0, 0) at the lower left.
    std::vector<Pixel> drawQuad(const boost::intrusive_ptr<ITexture>& texture) {
        // Kept in a member, so the material set on the driver lives on after this method returns,
        // until TearDown or the next call.
        material_ = CMaterial::allocate(renderer_, "textured", 0);
        // With a null texture the parameter keeps its initial state, and the quad is drawn all the
        // same. The test of the missing file depends on this.
        if (texture) EXPECT_TRUE(material_->setParameter(0, 0, texture.get()));
        driver->setMaterial(material_, nullptr);
        // Each vertex is x, y, u, v. The order lower left, lower right, upper left, upper right is
        // what a strip needs to cover the screen with two triangles.
        const float vertices[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
        const boost::intrusive_ptr<CVertexStreams> streams =
            CVertexStreams::create(1u << EVA_POSITION | 1u << EVA_TEXCOORD0);
        const boost::intrusive_ptr<IBuffer> buffer =
            driver->createBuffer(EBT_VERTEX, EBU_NONE, sizeof(vertices), const_cast<float*>(vertices), false);
        // Both attributes read the same interleaved buffer: a vertex takes 16 bytes, with the
        // position at byte 0 and the texture coordinate at byte 8. The position has two
        // components; GL fills in z = 0 and w = 1 for the shader's vec4.
        for (SVertexStream& record : *streams) {
            record.buffer = buffer;
            record.valueType = EVAVT_FLOAT;
            record.componentCount = 2;
            record.stride = 4 * sizeof(float);
            record.offset = record.attribute == EVA_POSITION ? 0 : 2 * sizeof(float);
        }
        CPrimitiveStream strip;
        strip.primitiveType = EPT_TRIANGLE_STRIP;
        strip.indexCount = strip.endVertex = 4;
        driver->clearBuffers(ECB_COLOR);
        driver->draw(streams, strip, nullptr, nullptr);
        // Drawing still held back in a batch has to reach GL before the pixels are read.
        driver->flushBatch();
        return screen_->readPixels();
    }

    // Test bodies are classes derived from this one and cannot reach the private screen_, so they
    // go through this method.
    Pixel at(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const { return screen_->at(pixels, x, y); }

    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;

private:
    std::unique_ptr<testsupport::MesaScreen> screen_;
    detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<CMaterialRenderer> renderer_;
    boost::intrusive_ptr<CMaterial> material_;
};

TEST_F(GLTextureFilesMesaTest, APngShowsItsTexels) {
    const boost::intrusive_ptr<ITexture> texture =
        driver->getTextureManager().getTexture(write("quarters.png", twoByTwoPng()).c_str());
    ASSERT_TRUE(texture);
    const std::vector<Pixel> pixels = drawQuad(texture);
    // The file's first row is the texture's first row, at texture coordinate v = 0.
    EXPECT_TRUE((at(pixels, kSize / 4, kSize / 4) == Pixel{255, 0, 0}));
    // Pixel 24 has u = 24.5 / 32, about 0.77, which is in the second texel of the row.
    EXPECT_TRUE((at(pixels, 3 * kSize / 4, kSize / 4) == Pixel{0, 255, 0}));
    EXPECT_TRUE((at(pixels, kSize / 4, 3 * kSize / 4) == Pixel{0, 0, 255}));
    EXPECT_TRUE((at(pixels, 3 * kSize / 4, 3 * kSize / 4) == Pixel{255, 255, 255}));
}

TEST_F(GLTextureFilesMesaTest, APvrtcFileShowsItsDecodedColour) {
    const boost::intrusive_ptr<ITexture> texture =
        driver->getTextureManager().getTexture(write("magenta.pvr", pvrtcMagenta()).c_str());
    ASSERT_TRUE(texture);
    const std::vector<Pixel> pixels = drawQuad(texture);
    // Samples nine points at 1, 16 and 30 on each axis, near the borders as well as in the middle,
    // so a wrongly decoded block at a corner shows up too.
    for (int32_t y : {1, kSize / 2, kSize - 2})
        for (int32_t x : {1, kSize / 2, kSize - 2})
            EXPECT_TRUE((at(pixels, x, y) == Pixel{255, 0, 255})) << x << ", " << y;
}

TEST_F(GLTextureFilesMesaTest, AMissingFileDrawsTheNotFoundColour) {
    const boost::intrusive_ptr<ITexture> texture =
        driver->getTextureManager().getTexture((environment_->bundlePath() + "/missing.png").c_str());
    // The manager gives back null, not a substitute texture; the colour checked below appears when
    // the quad is drawn without a texture.
    EXPECT_FALSE(texture);
    const std::vector<Pixel> pixels = drawQuad(texture);
    EXPECT_TRUE((at(pixels, kSize / 2, kSize / 2) == Pixel{255, 0, 128}));
    EXPECT_TRUE((at(pixels, 1, kSize - 2) == Pixel{255, 0, 128}));
}

} // namespace
