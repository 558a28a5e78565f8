// GLSL programs built by the OpenGL ES 2.0 driver's shader manager on the headless Mesa context: their
// definitions, shared stages and failures, and what they draw, read back.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/CompressedBlockWriter.h"
#include "support/EngineDoubles.h"
#include "support/GLDriverDoubles.h"
#include "support/HeadlessES2.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"
#include "support/PngWriter.h"
#include "support/PvrWriter.h"

#include "lumora/io/CAttributes.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/TextureManager.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using Pixel = testsupport::MesaScreen::Pixel;

// The expected pixels are tied to this size. A full-screen quad splits at x = 32 and y = 16, so
// probes at x = 8 or 56 and y = 8 or 24 each fall well inside one quadrant.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
// Differs from every colour the tests expect to be drawn, so a pixel that no draw reached cannot
// pass for a drawn one.
const SColor kClearColour(10, 200, 30, 255);
constexpr uint32_t kPvrPvrtc4 = 0x0D; // the PVR pixel type of PVRTC 4 bits per pixel

const char* const kPlainVertex = "attribute vec4 position;\nvoid main() { gl_Position = position; }\n";
// A program needs an active uniform to be kept.
const char* const kPlainFragment =
    "precision mediump float;\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

// Stretches the "picture" texture over the quad.
const char* const kTexturedVertex = "attribute vec4 position;\nattribute vec2 texcoord0;\nvarying vec2 uv;\n"
                                    "void main() { gl_Position = position; uv = texcoord0; }\n";
// "picture" is the only uniform, so it is the shader's parameter 0, which is what the parameter
// list in texturedRenderer relies on.
const char* const kTexturedFragment =
    "precision mediump float;\nuniform sampler2D picture;\nvarying vec2 uv;\n"
    "void main() { gl_FragColor = texture2D(picture, uv); }\n";

// A 2 x 2 PNG whose rows in file order are red, green; blue, white.
std::string checkerPng() {
    testsupport::PngImage png;
    png.width = png.height = 2;
    // Colour type 6 is RGBA, so each pixel takes four bytes: 2 x 2 x 4 gives the 16 bytes of rows
    // below.
    png.colorType = 6;
    png.rows = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return testsupport::encodePng(png);
}

// Gives each test its own headless screen, a driver on that screen's context and helpers to build,
// draw and read back. What a test draws with is kept in members, so that TearDown can release it
// while the context still exists.
class GLSLShaderMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::openES2Screen(screen_, functions_, driver, {kWidth, kHeight}, kClearColour);
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // copes because resetting an empty pointer does nothing.
        ASSERT_TRUE(driver);
        shaders = driver->getGLSLShaderManager();
    }
    void TearDown() override {
        // The order matters: what was made through the driver goes first, then the driver, and the
        // screen only afterwards, because releasing GL objects needs a current context.
        material.reset();
        streams.reset();
        driver.reset();
        screen_.reset();
        EngineTest::TearDown();
    }

    // For shader sources: the length comes from strlen, so the text ends at its first zero byte.
    // Binary contents need the std::string overload, which passes the full size.
    static boost::intrusive_ptr<io::IReadFile> file(const char* text, const char* name) {
        return new io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), name, false);
    }
    static boost::intrusive_ptr<io::IReadFile> file(const std::string& bytes, const char* name) {
        return new io::CMemoryReadFile(bytes.data(), static_cast<int32_t>(bytes.size()), name, false);
    }

    // Returns null when a stage does not compile or the program is refused. A name that is already
    // in use gives back the existing program, whatever sources are passed. The temporary files
    // live until createShader returns.
    boost::intrusive_ptr<IShader> build(const char* name, const char* vertexFile, const char* vertex,
                                        const char* fragmentFile, const char* fragment) {
        return shaders->createShader(name, vertexFile, "", fragmentFile, "", file(vertex, vertexFile).get(),
                                     file(fragment, fragmentFile).get());
    }

    // Looks a parameter up by its exact name and returns null when there is none. The pointer
    // leads into the shader's own list, so it must not be used after the shader is gone. The null
    // check on the name comes first because a std::string cannot be made from a null pointer.
    const SShaderParameterDef* parameter(const IShader& shader, const char* name) const {
        for (uint16_t i = 0; i < shader.getParameterCount(0); ++i)
            if (shader.getParameters(0)[i].Name.c_str() &&
                std::string(shader.getParameters(0)[i].Name.c_str()) == name)
                return &shader.getParameters(0)[i];
        return nullptr;
    }

    // Client-memory vertices of interleaved attributes, drawn with the current material.
    std::vector<Pixel> draw(const std::vector<float>& vertices, const std::vector<SVertexStream>& layout,
                            uint16_t primitiveType, uint32_t count) {
        // The buffer is created over this memory, so the vertices are kept in the fixture rather
        // than in the caller's vector. They stay in place after draw returns, while streams still
        // refers to the buffer.
        vertices_ = vertices;
        // One bit per attribute: a position and a texture coordinate give (1 << EVA_POSITION) | (1
        // << EVA_TEXCOORD0), and the streams are created for just these.
        uint32_t mask = 0;
        for (const SVertexStream& stream : layout)
            mask |= 1u << stream.attribute;
        streams = CVertexStreams::create(mask);
        // The size is in bytes: four vertices of x, y, u, v are 16 floats, so 64 bytes.
        const boost::intrusive_ptr<IBuffer> buffer = driver->createBuffer(
            EBT_VERTEX, EBU_NONE, uint32_t(vertices_.size() * sizeof(float)), vertices_.data(), false);
        // Records are matched by attribute and not by index, so the caller may list the layout in
        // any order.
        for (SVertexStream& record : *streams)
            for (const SVertexStream& wanted : layout)
                if (wanted.attribute == record.attribute) {
                    // The whole record is overwritten, its buffer included, so the buffer has to
                    // be assigned after this line. All attributes share the one interleaved buffer
                    // and differ by offset.
                    record = wanted;
                    record.buffer = buffer;
                }
        CPrimitiveStream primitives;
        // No index buffer is set here, so the number of elements and the end of the vertex range
        // are the same count.
        primitives.indexCount = primitives.endVertex = count;
        primitives.primitiveType = primitiveType;
        // Each draw starts from a fresh clear colour and depth, so a test that draws several times
        // never reads pixels of an earlier picture.
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        driver->drawImpl(streams.get(), primitives, nullptr);
        return screen_->readPixels();
    }

    // Offset and stride are in bytes. For vertices of x, y, u, v the stride is 16, with the
    // position at offset 0 and the texture coordinate at offset 8. The buffer is left unset for
    // draw to fill in.
    static SVertexStream stream(uint32_t attribute, uint16_t components, uint32_t offset, uint16_t stride) {
        SVertexStream record;
        record.attribute = static_cast<uint16_t>(attribute);
        record.valueType = EVAVT_FLOAT;
        record.componentCount = components;
        record.offset = offset;
        record.stride = stride;
        return record;
    }

    // One pass of the shader with its "picture" texture parameter.
    boost::intrusive_ptr<CMaterialRenderer> texturedRenderer(const boost::intrusive_ptr<IShader>& shader) {
        // The pass's list has one entry per shader parameter, naming the renderer parameter that
        // feeds it. Here shader parameter 0 reads renderer parameter 0, and a test sets the
        // texture with setParameter(0, 0, ...).
        return testsupport::RendererBuilder()
            .parameter("picture", ESPT_TEXTURE, ESPVT_SAMPLER2D)
            .technique("Default")
            .pass(shader, std::vector<uint16_t>{0})
            .build(driver.get(), "textured");
    }

    const testsupport::MesaScreen& screen() const { return *screen_; }
    // The driver lets its context go, another headless screen's context takes its place, and the
    // driver rebuilds in that one.
    void changeContext() {
        // Has to run while the old context is still there, since the driver's GL objects belong to
        // it.
        driver->releaseContextResources();
        // Destroys the old screen before the new one is built. The reset below alone would
        // construct the new screen first, and the two contexts would exist side by side for a
        // moment.
        screen_.reset();
        screen_.reset(new testsupport::MesaScreen(kWidth, kHeight));
        ASSERT_TRUE(screen_->ready());
        driver->restoreContextResources();
    }

    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    // Borrowed from the driver, so it is valid only as long as the driver lives.
    CGLSLShaderManager* shaders = nullptr;
    boost::intrusive_ptr<CMaterial> material;
    boost::intrusive_ptr<CVertexStreams> streams;

private:
    // Members are destroyed in reverse order of declaration, which would end the context before
    // the driver declared above it. TearDown therefore resets both explicitly.
    std::unique_ptr<testsupport::MesaScreen> screen_;
    detail::CProgrammableGLFunctionPointerSet functions_;
    std::vector<float> vertices_;
};

TEST_F(GLSLShaderMesaTest, UniformArraysLoseTheirFirstElementSuffixOnlyAboveOneElement) {
    // Reading arr[3] keeps all four elements active. A linker may trim an array to the highest
    // index used, and the size expected below is 4.
    const char* vertex = "attribute vec4 Pos;\nuniform vec4 arr[4];\nuniform vec4 one[1];\n"
                         "void main() { gl_Position = Pos + arr[0] + arr[3] + one[0]; }\n";
    const boost::intrusive_ptr<IShader> shader =
        build("arrays", "arrays.vs", vertex, "plain.fs", kPlainFragment);
    ASSERT_TRUE(shader);
    const SShaderParameterDef* arr = parameter(*shader, "arr");
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->ArraySize, 4);
    EXPECT_EQ(arr->ValueType, ESPVT_FLOAT4);
    // GL reports an array uniform under the name of its first element. With a single element the
    // suffix stays, so a lookup of plain "one" would find nothing.
    const SShaderParameterDef* one = parameter(*shader, "one[0]");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->ArraySize, 1);
    // "Pos" is an alias of the position.
    ASSERT_EQ(shader->getAttributeCount(), 1);
    EXPECT_EQ(shader->getVertexAttributes()[0].Type, EVA_POSITION);
    EXPECT_EQ(shader->getVertexAttributeMask(), 1u << EVA_POSITION);
}

TEST_F(GLSLShaderMesaTest, ABrokenSourceLogsTheCompilerAndMakesNoProgram) {
    testsupport::CapturingLogger log;
    const boost::intrusive_ptr<IShader> shader = build(
        "broken", "broken.vs", "void main() { gl_Position = undefinedThing; }\n", "plain.fs", kPlainFragment);
    EXPECT_FALSE(shader);
    // The stage's extension is appended to the file name in the message, hence "broken.vs.vert".
    const std::string prefix = "compiling GLSL vertex shader \"broken.vs.vert\": failed:\n";
    bool found = false;
    // The compiler's own words differ between Mesa versions, so only the prefix is compared, and
    // the text must go on beyond it to show that some compiler output was included.
    for (const auto& entry : log.entries)
        found = found || (entry.level == ELL_ERROR && entry.text.compare(0, prefix.size(), prefix) == 0 &&
                          entry.text.size() > prefix.size());
    EXPECT_TRUE(found);
    // The failed program leaves no entry behind under its name.
    EXPECT_EQ(shaders->getShaderCount(), 0u);
}

TEST_F(GLSLShaderMesaTest, ProgramsOnOneFileShareItsStageUntilBothAreGone) {
    const char* otherFragment =
        "precision mediump float;\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint * 0.5; }\n";
    boost::intrusive_ptr<IShader> first =
        build("first", "shared.vs", kPlainVertex, "plain.fs", kPlainFragment);
    boost::intrusive_ptr<IShader> second =
        build("second", "shared.vs", kPlainVertex, "other.fs", otherFragment);
    ASSERT_TRUE(first && second);
    // The name alone decides: "first" exists, so the empty sources, which could not make a
    // program, are not used. The returned reference ends with this statement and does not keep the
    // program in use later on.
    EXPECT_EQ(build("first", "ignored.vs", "", "ignored.fs", ""), first);
    const auto* a = static_cast<CGLSLShader*>(first.get());
    const auto* b = static_cast<CGLSLShader*>(second.get());
    EXPECT_EQ(a->getVertexCode(), b->getVertexCode());
    EXPECT_NE(a->getFragmentCode(), b->getFragmentCode());
    // Three stages for two programs: shared.vs once, plain.fs and other.fs.
    EXPECT_EQ(shaders->getShaderCodeCount(), 3u);
    first.reset();
    // The raw pointer does not own the program, which the next line removes, so it is cleared
    // first.
    a = nullptr;
    EXPECT_EQ(shaders->removeUnusedShaders(), 1u);
    // plain.fs went with the first program, while shared.vs stays because the second one still
    // uses it, next to other.fs.
    EXPECT_EQ(shaders->getShaderCodeCount(), 2u);
    second.reset();
    b = nullptr;
    EXPECT_EQ(shaders->removeUnusedShaders(), 1u);
    EXPECT_EQ(shaders->getShaderCodeCount(), 0u);
}

TEST_F(GLSLShaderMesaTest, OneFileAsVertexAndAsFragmentStageMakesTwoStages) {
    const char* both = "void main() {}\n";
    // The same file name is requested for both stages, so the lookup must take the stage type into
    // account as well as the name.
    const boost::intrusive_ptr<CGLSLShaderCode> vertex =
        shaders->createShaderCode("both.glsl", EGST_VERTEX, "", file(both, "both.glsl").get());
    const boost::intrusive_ptr<CGLSLShaderCode> fragment =
        shaders->createShaderCode("both.glsl", EGST_FRAGMENT, "", file(both, "both.glsl").get());
    ASSERT_TRUE(vertex && fragment);
    EXPECT_NE(vertex, fragment);
    EXPECT_FALSE(vertex->isFragment());
    EXPECT_TRUE(fragment->isFragment());
    // A stage that already exists is found without reading a file, so a null file is accepted
    // here.
    EXPECT_EQ(shaders->createShaderCode("both.glsl", EGST_FRAGMENT, "", nullptr), fragment);
}

TEST_F(GLSLShaderMesaTest, AProgramWithoutActiveUniformsIsRefused) {
    testsupport::CapturingLogger log;
    EXPECT_FALSE(build("bare", "bare.vs", kPlainVertex, "bare.fs",
                       "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n"));
    // The sources are valid GLSL, so the refusal comes from the manager and not from the compiler.
    // Level, source and text must all match one logged entry.
    const testsupport::CapturingLogger::Entry refusal{ELL_ERROR, "bare",
                                                      "failed to find uniform information"};
    EXPECT_NE(std::find(log.entries.begin(), log.entries.end(), refusal), log.entries.end());
}

TEST_F(GLSLShaderMesaTest, ThePinkRendererDrawsPinkEdgesAroundTheClearColour) {
    CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
    const uint16_t id = renderers.createPinkRenderer(*driver, "pink test");
    ASSERT_NE(id, CMaterialRendererManager::kNoRenderer);
    material = CMaterial::allocate(renderers.getRenderer(id), "pink test", 0);
    driver->setMaterial(material, nullptr);
    // Corners at half the clip range cover x from 16 to 48 and y from 8 to 24 on the 64 x 32
    // screen. Each vertex is three floats, hence the stride of 12.
    const std::vector<float> quad = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    const std::vector<Pixel> pixels = draw(quad, {stream(EVA_POSITION, 3, 0, 12)}, EPT_QUADS, 4);
    size_t edges = 0;
    for (const Pixel& pixel : pixels) {
        // Everything that is not exactly the clear colour counts as an edge, so a stray pixel of
        // another colour fails the colour checks below.
        if (pixel == Pixel{kClearColour.r, kClearColour.g, kClearColour.b}) continue;
        ++edges;
        EXPECT_EQ(pixel.r, 204);
        // 0.3 x 255 is 76.5 and 0.5 x 255 is 127.5, so rounding in either direction is accepted.
        EXPECT_TRUE(pixel.g == 76 || pixel.g == 77) << int(pixel.g);
        EXPECT_TRUE(pixel.b == 127 || pixel.b == 128) << int(pixel.b);
    }
    // Four edges of a 32 x 16 square, one pixel wide.
    EXPECT_GE(edges, size_t(2 * (32 + 16) - 8));
    // The count may run from 96 - 8 = 88, with corner pixels shared or left out, up to 100, with
    // each side one pixel longer. A filled square would give about 512.
    EXPECT_LE(edges, size_t(2 * (33 + 17)));
    // The centre still shows the clear colour, so the quad is drawn as an outline and not filled.
    EXPECT_TRUE((screen().at(pixels, kWidth / 2, kHeight / 2) ==
                 Pixel{kClearColour.r, kClearColour.g, kClearColour.b}));
}

TEST_F(GLSLShaderMesaTest, AQuadWithATwoByTwoTextureShowsItsTexels) {
    const boost::intrusive_ptr<IShader> shader =
        build("textured", "textured.vs", kTexturedVertex, "textured.fs", kTexturedFragment);
    ASSERT_TRUE(shader);
    const SShaderParameterDef* picture = parameter(*shader, "picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Type, ESPT_TEXTURE);
    // The texel rows bottom first: red, green; blue, white.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The default minification filter needs mipmaps. With level 0 alone the texture would be
    // incomplete and sample as black. Nearest filtering also keeps the four texels from blending.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    const boost::intrusive_ptr<testsupport::GLTextureDouble> texture(
        new testsupport::GLTextureDouble(driver.get(), name, 2, 2));
    const boost::intrusive_ptr<CMaterialRenderer> renderer = texturedRenderer(shader);
    material = CMaterial::allocate(renderer, "textured", 0);
    ASSERT_TRUE(material->setParameter(0, 0, static_cast<ITexture*>(texture.get())));
    // A texture has its GL name before it is drawn with; the double takes it at its first bind.
    texture->bind(0, 0);
    driver->setMaterial(material, nullptr);
    // Each row of four floats is x, y, u, v. The strip runs bottom left, bottom right, top left,
    // top right, and v = 0 at the bottom puts the first texel row there.
    const std::vector<float> quad = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    const std::vector<Pixel> pixels =
        draw(quad, {stream(EVA_POSITION, 2, 0, 16), stream(EVA_TEXCOORD0, 2, 8, 16)}, EPT_TRIANGLE_STRIP, 4);
    EXPECT_TRUE((screen().at(pixels, 8, 8) == Pixel{255, 0, 0}));
    EXPECT_TRUE((screen().at(pixels, 56, 8) == Pixel{0, 255, 0}));
    EXPECT_TRUE((screen().at(pixels, 8, 24) == Pixel{0, 0, 255}));
    EXPECT_TRUE((screen().at(pixels, 56, 24) == Pixel{255, 255, 255}));
    // The material is let go here and in the driver before the GL name is deleted, so nothing can
    // draw with a deleted texture.
    material.reset();
    driver->setMaterial(nullptr, nullptr);
    glDeleteTextures(1, &name);
}

// Textures loaded through the texture manager from a PNG and a PVRTC 4 PVR draw their texels; a file
// that is not there draws the not-found colour.
TEST_F(GLSLShaderMesaTest, LoadedAndMissingTexturesDrawTheirTexels) {
    const boost::intrusive_ptr<IShader> shader =
        build("textured", "textured.vs", kTexturedVertex, "textured.fs", kTexturedFragment);
    ASSERT_TRUE(shader);
    const boost::intrusive_ptr<CMaterialRenderer> renderer = texturedRenderer(shader);

    // One PVRTC 4 block colour over the whole 8 x 8 picture; both colours widen to (165, 82, 173).
    const uint8_t colourA[3] = {20, 10, 10};
    const uint8_t colourB[3] = {20, 10, 21};
    testsupport::PvrFile pvr;
    pvr.width = pvr.height = 8;
    pvr.flags = kPvrPvrtc4;
    pvr.bitsPerPixel = 4;
    const std::vector<uint8_t> blocks = testsupport::writeUniformPvrtc(
        8, 8, 0x6C3A91E4, testsupport::pvrtcOpaqueColours(colourA, colourB, false));
    pvr.data.assign(blocks.begin(), blocks.end());
    // 8 x 8 pixels at 4 bits are 32 bytes, which is four blocks of 4 x 4.
    pvr.dataSize = uint32_t(pvr.data.size());
    const std::string pngBytes = checkerPng();
    const std::string pvrBytes = testsupport::encodePvr(pvr);

    CTextureManager& textures = driver->getTextureManager();
    const boost::intrusive_ptr<ITexture> fromPng = textures.getTexture(file(pngBytes, "checker.png").get());
    const boost::intrusive_ptr<ITexture> fromPvr = textures.getTexture(file(pvrBytes, "plain.pvr").get());
    const boost::intrusive_ptr<ITexture> missing = textures.getTexture("missing.png");
    ASSERT_TRUE(fromPng);
    ASSERT_TRUE(fromPvr);
    // A missing file gives a null texture. The not-found colour appears only when a material with
    // that null parameter is drawn.
    EXPECT_FALSE(missing);
    // Only the checker needs nearest filtering, because linear filtering would mix its texels at
    // the probed points. The PVR picture has one colour throughout.
    fromPng->setMinFilter(ETFT_NEAREST);
    fromPng->setMagFilter(ETFT_NEAREST);

    const Pixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const Pixel widened{165, 82, 173}, notFound{255, 0, 128};
    struct Case {
        const char* name;
        ITexture* texture;
        Pixel bottomLeft, bottomRight, topLeft, topRight; // read-back rows are bottom first
    };
    const Case cases[] = {{"png", fromPng.get(), red, green, blue, white},
                          {"pvr", fromPvr.get(), widened, widened, widened, widened},
                          {"missing", missing.get(), notFound, notFound, notFound, notFound}};
    // Texture coordinates with v = 0 at the bottom, so the file's first row is drawn at the bottom.
    const std::vector<float> quad = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        material = CMaterial::allocate(renderer, "textured", 0);
        // A null texture must be accepted as a parameter value too, since the "missing" case
        // passes one.
        ASSERT_TRUE(material->setParameter(0, 0, c.texture));
        driver->setMaterial(material, nullptr);
        const std::vector<Pixel> pixels = draw(
            quad, {stream(EVA_POSITION, 2, 0, 16), stream(EVA_TEXCOORD0, 2, 8, 16)}, EPT_TRIANGLE_STRIP, 4);
        EXPECT_TRUE((screen().at(pixels, 8, 8) == c.bottomLeft));
        EXPECT_TRUE((screen().at(pixels, 56, 8) == c.bottomRight));
        EXPECT_TRUE((screen().at(pixels, 8, 24) == c.topLeft));
        EXPECT_TRUE((screen().at(pixels, 56, 24) == c.topRight));
        driver->setMaterial(nullptr, nullptr);
        material.reset();
    }
}

// A program unloaded with its stages is built again from its saved form: the same parameters in the
// same order, and it draws as before.
TEST_F(GLSLShaderMesaTest, AnUnloadedProgramRelinksFromItsSavedForm) {
    const char* fragment = "precision mediump float;\nuniform vec4 tint;\nuniform vec4 shade;\n"
                           "void main() { gl_FragColor = tint * shade; }\n";
    const boost::intrusive_ptr<IShader> shader =
        build("shaded", "plain.vs", kPlainVertex, "shaded.fs", fragment);
    ASSERT_TRUE(shader);
    auto* program = static_cast<CGLSLShader*>(shader.get());
    // Reads the shader's current list at each call, so the same lambda serves before the unload
    // and after the relink.
    const auto names = [&] {
        std::vector<std::string> listed;
        for (uint16_t i = 0; i < shader->getParameterCount(0); ++i)
            listed.push_back(shader->getParameters(0)[i].Name.c_str());
        return listed;
    };
    const std::vector<std::string> linked = names();
    ASSERT_EQ(linked.size(), 2u);
    const boost::intrusive_ptr<io::CAttributes> saved(new io::CAttributes());
    // The form is saved while the program is still linked, because it is what the program is
    // rebuilt from after the unload.
    shader->serializeAttributes(saved.get());
    program->unload();
    // GL never gives a program the name 0, so 0 stands for having none.
    EXPECT_EQ(program->getProgram(), 0u);

    shader->deserializeAttributes(saved.get());
    EXPECT_NE(program->getProgram(), 0u);
    // The order counts as much as the names: a pass assigns its values to shader parameters by
    // position.
    EXPECT_EQ(names(), linked);
    // Both parameters take one value, so that their order does not matter to the picture.
    material = CMaterial::allocate(testsupport::RendererBuilder()
                                       .parameter("tint", ESPT_CONSTANT, ESPVT_FLOAT4)
                                       .technique("Default")
                                       .pass(shader, std::vector<uint16_t>{0, 0})
                                       .build(driver.get(), "shaded"),
                                   "shaded", 0);
    ASSERT_TRUE(material->setParameter(0, 0, core::vector4df(1.0f, 0.5f, 0.0f, 1.0f)));
    driver->setMaterial(material, nullptr);
    const std::vector<float> quad = {-1, -1, 1, -1, -1, 1, 1, 1};
    const std::vector<Pixel> pixels = draw(quad, {stream(EVA_POSITION, 2, 0, 8)}, EPT_TRIANGLE_STRIP, 4);
    const Pixel product = screen().at(pixels, kWidth / 2, kHeight / 2);
    EXPECT_EQ(product.r, 255);
    // Tint and shade both receive 0.5 in green, so the product is 0.25 x 255 = 63.75, about 64.
    // Red stays 1 x 1 and blue 0 x 0.
    EXPECT_NEAR(product.g, 64, 1); // 0.5 x 0.5
    EXPECT_EQ(product.b, 0);
    driver->setMaterial(nullptr, nullptr);
}

// In a new context the program is linked again from the sources its stages kept and the texture is
// made again from its client copy: the quad draws as it did in the first context.
TEST_F(GLSLShaderMesaTest, AProgramAndATextureDrawTheSameInANewContext) {
    const boost::intrusive_ptr<IShader> shader =
        build("textured", "textured.vs", kTexturedVertex, "textured.fs", kTexturedFragment);
    ASSERT_TRUE(shader);
    CTextureManager& textures = driver->getTextureManager();
    const uint32_t options = textures.getOptions();
    // The client copy is what the texture is remade from in the new context. The option is
    // switched on for this one load, and the manager's former options are put back right after it.
    textures.setOptions(options | ETMO_KEEP_CLIENT_DATA);
    const boost::intrusive_ptr<ITexture> checker =
        textures.getTexture(file(checkerPng(), "checker.png").get());
    textures.setOptions(options);
    ASSERT_TRUE(checker);
    checker->setMinFilter(ETFT_NEAREST);
    checker->setMagFilter(ETFT_NEAREST);
    material = CMaterial::allocate(texturedRenderer(shader), "textured", 0);
    ASSERT_TRUE(material->setParameter(0, 0, checker.get()));
    const std::vector<float> quad = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    // Sets the material again on each call, so the second draw does not depend on state the driver
    // held in the old context.
    const auto drawQuad = [&] {
        driver->setMaterial(material, nullptr);
        return draw(quad, {stream(EVA_POSITION, 2, 0, 16), stream(EVA_TEXCOORD0, 2, 8, 16)},
                    EPT_TRIANGLE_STRIP, 4);
    };
    const std::vector<Pixel> before = drawQuad();
    // Fatal on purpose: if the first picture were wrong, an equal second one would prove nothing.
    ASSERT_TRUE((screen().at(before, 8, 8) == Pixel{255, 0, 0}));
    changeContext();
    const std::vector<Pixel> after = drawQuad();
    // Read-back rows are bottom first: the file's first row is at the bottom.
    EXPECT_TRUE((screen().at(after, 8, 8) == Pixel{255, 0, 0}));
    EXPECT_TRUE((screen().at(after, 56, 8) == Pixel{0, 255, 0}));
    EXPECT_TRUE((screen().at(after, 8, 24) == Pixel{0, 0, 255}));
    EXPECT_TRUE((screen().at(after, 56, 24) == Pixel{255, 255, 255}));
    // Compares all 2048 pixels, not just the four probes.
    EXPECT_TRUE(after == before);
    driver->setMaterial(nullptr, nullptr);
}

// Uploads of level 0 of the given width through the counting entry point, which forwards to GL.
struct SWideUploads {
    // A GL entry point is a plain function pointer without user data, so the counter keeps its
    // state in statics. They must be set before the function is installed, as it calls forward
    // unconditionally.
    static inline PFNGLTEXIMAGE2DPROC forward = nullptr;
    static inline GLsizei width = 0;
    static inline int count = 0;
    static void GL_APIENTRY texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                                       GLint border, GLenum format, GLenum type, const void* pixels) {
        // Uploads of other widths, such as small textures the driver may make for itself, are
        // passed on but not counted.
        if (level == 0 && w == width) ++count;
        forward(target, level, internalFormat, w, h, border, format, type, pixels);
    }
};

// GL refuses a texture twice as wide as its limit (32768 x 1 on a 16384 limit). The draw that tries the
// upload samples the texture GL left incomplete (black); every later draw shows the bind-failed colour,
// and the upload is not tried again.
TEST_F(GLSLShaderMesaTest, ATextureGLRefusesDrawsTheBindFailedColourAfterOneUpload) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    const uint32_t wide = uint32_t(limit) * 2;
    // A driver that knows no limit hands the texture to GL.
    driver->setMaxTextureSize({0, 0});
    const boost::intrusive_ptr<IShader> shader =
        build("textured", "textured.vs", kTexturedVertex, "textured.fs", kTexturedFragment);
    ASSERT_TRUE(shader);
    const boost::intrusive_ptr<ITexture> texture =
        driver->createTexture("wide", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, wide, 1, false));
    ASSERT_TRUE(texture);
    texture->setData(new uint8_t[texture->getDataSize()](), true, false);
    // The real entry point is saved and the counter reset before the replacement goes in. This
    // happens after the texture has been created and given its data, so only uploads made from
    // here on are counted.
    SWideUploads::forward = driver->gl_.TexImage2D;
    SWideUploads::width = GLsizei(wide);
    SWideUploads::count = 0;
    driver->gl_.TexImage2D = &SWideUploads::texImage2D;

    const Pixel incomplete{0, 0, 0};
    const Pixel bindFailed{55, 215, 55};
    const std::vector<float> quad = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    // Frame 0 makes the failing upload. Frames 1 and 2 show that the replacement colour lasts and
    // that a fresh material on the same texture does not start another upload.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        material = CMaterial::allocate(texturedRenderer(shader), "textured", 0);
        ASSERT_TRUE(material->setParameter(0, 0, texture.get()));
        driver->setMaterial(material, nullptr);
        const std::vector<Pixel> pixels = draw(
            quad, {stream(EVA_POSITION, 2, 0, 16), stream(EVA_TEXCOORD0, 2, 8, 16)}, EPT_TRIANGLE_STRIP, 4);
        // The quad fills the screen, so all 64 x 32 = 2048 pixels must have the expected colour.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), frame == 0 ? incomplete : bindFailed),
                  std::ptrdiff_t(kWidth * kHeight));
        driver->setMaterial(nullptr, nullptr);
        material.reset();
    }
    EXPECT_EQ(SWideUploads::count, 1);
    // The failure is recorded on the texture itself and not on a material, which is why it
    // outlasts the materials released in each frame.
    EXPECT_NE(texture->getFlags() & ETF_BIND_FAILED, 0u);
    // Puts the real entry point back, so that the teardown and whatever else the driver does no
    // longer pass through the counter.
    driver->gl_.TexImage2D = SWideUploads::forward;
}

} // namespace
