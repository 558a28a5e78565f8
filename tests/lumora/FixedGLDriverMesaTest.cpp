// The OpenGL ES 1.1 driver on Mesa's headless ES-CM 1.1 context: start-up, and lighting, texturing and
// fog through the fixed pipeline, read back.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"

#include "lumora/video/DriverMakers.h"
#include "lumora/video/material/FixedGLShaderManager.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/OpenGLESDriver.h"
#include "platform/display/Display.h"
#include "platform/display/GlCalls.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using Vertex = SFixedGLShaderVertexState;
using Fragment = SFixedGLShaderFragmentState;
using Pixel = testsupport::MesaScreen::Pixel;

// The renderbuffers, the driver's screen size and the pixel loops share this side length, so a
// full screenshot holds 16 × 16 = 256 pixels and the centre pixel is (8, 8).
constexpr int32_t kSize = 16;
// One step of an 8-bit component, for the rounding of the fixed pipeline: 200 × 128 / 255 is
// 100.39 and may be read back as 100 or 101.
constexpr int kTolerance = 1;
// A quad over the whole target at eye distance 1, facing the eye, as a strip.
const std::vector<float> kPositions = {-1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, -1};
// One normal per corner, pointing towards the eye, so a light along it gives the full diffuse term
// at each corner and the quad has a flat colour.
const std::vector<float> kNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
// In the same corner order as the positions: lower left, lower right, upper left, upper right.
const std::vector<float> kTexCoords = {0, 0, 1, 0, 0, 1, 1, 1};

// The material parameter type a shader parameter of this type binds to: a light's properties come
// from the light.
uint8_t sourceTypeOf(uint8_t shaderType) {
    // Both ends of the range count as light properties. This relies on the light enumerators being
    // contiguous: a type put between them that does not belong to a light would be bound to the
    // light too.
    return shaderType >= ESPT_LIGHT_POSITION && shaderType <= ESPT_LIGHT_SPOT_CUTOFF ? uint8_t(ESPT_LIGHT)
                                                                                     : shaderType;
}

// SetUp makes a current ES 1.1 context and a framebuffer object to render into. A test then calls
// start(), since the prepare methods use the driver, next a prepare method, then the texture and
// parameter setters, since those write to the material made there, and finally a draw that reads
// the pixels back. Preparing again replaces the streams or the material, so one test can go
// through several set-ups.
class FixedGLDriverMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        display_ = platform::createHeadlessDisplay(kSize, kSize);
        ASSERT_TRUE(display_);
        context_ = display_->createContext(platform::GlApi::ES1, nullptr);
        ASSERT_TRUE(context_ && display_->makeCurrent(context_));
        // Framebuffer objects are no part of core ES 1.1. The OES entry points come from the call
        // table, which is fetched once a context is current.
        const platform::GlCallTable& oes = platform::glCallTable(platform::GlApi::ES1);
        oes.genFramebuffers(1, &framebuffer_);
        oes.genRenderbuffers(2, renderbuffers_);
        oes.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
        oes.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers_[0]);
        // Eight bits per channel, so colours such as (200, 100, 50) are read back without the loss
        // of a 5 or 6 bit format.
        oes.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, kSize, kSize);
        oes.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                    renderbuffers_[0]);
        oes.bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers_[1]);
        oes.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, kSize, kSize);
        oes.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                    renderbuffers_[1]);
        ASSERT_EQ(oes.checkFramebufferStatus(GL_FRAMEBUFFER_OES),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
        // The set is loaded while the context is current and stays in the fixture until start()
        // hands it to the driver.
        ASSERT_TRUE(detail::loadFixedGLFunctions(functions_));
    }
    void TearDown() override {
        // The order matters: the material, the texture and the streams were made with the driver
        // and go before it, and the driver goes while its context still exists.
        material_.reset();
        texture_.reset();
        streams_.reset();
        driver.reset();
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the context may be
        // null here.
        if (context_) {
            // Deleting name 0 is silently ignored by GL, which covers the tests that make no
            // texture.
            glDeleteTextures(1, &textureName_);
            const platform::GlCallTable& oes = platform::glCallTable(platform::GlApi::ES1);
            oes.deleteRenderbuffers(2, renderbuffers_);
            oes.deleteFramebuffers(1, &framebuffer_);
            display_->destroyContext(context_);
        }
        EngineTest::TearDown();
    }

    // Kept apart from SetUp so that a test can install a logger first and see the start-up
    // messages. The result is that of the driver's initialisation.
    bool start() {
        driver = new testsupport::FixedGLDriverDouble(functions_, {kSize, kSize});
        return driver->genericDriverInit({kSize, kSize});
    }

    // A quad over the whole target at eye distance 1, facing the eye, with texture coordinates.
    void prepareQuad() {
        // The mask has one bit per attribute, and the loop below fills the records made for those
        // bits. An attribute added here needs an entry in the map too, or data.at throws.
        streams_ = CVertexStreams::create(1u << EVA_POSITION | 1u << EVA_TEXCOORD0 | 1u << EVA_NORMAL);
        const std::map<uint32_t, std::pair<const std::vector<float>*, uint16_t>> data = {
            {EVA_POSITION, {&kPositions, 3}},
            {EVA_TEXCOORD0, {&kTexCoords, 2}},
            {EVA_NORMAL, {&kNormals, 3}}};
        for (SVertexStream& record : *streams_) {
            const auto& [values, components] = data.at(record.attribute);
            // Sizes are in bytes: the 12 position floats take 48. The cast only fits the parameter
            // type, and the arrays are constants that outlive the buffers.
            record.buffer =
                driver->createBuffer(EBT_VERTEX, EBU_NONE, uint32_t(values->size() * sizeof(float)),
                                     const_cast<float*>(values->data()), false);
            record.valueType = EVAVT_FLOAT;
            record.componentCount = components;
            // The values are tightly packed, so the stride is 12 bytes for positions and normals
            // and 8 for texture coordinates.
            record.stride = static_cast<uint16_t>(components * sizeof(float));
        }
        core::matrix4 projection;
        // The quad's z of -1 becomes 0.5 × -1 = -0.5. Unscaled, it would lie exactly on a clip
        // plane.
        projection[10] = 0.5f; // eye depth -1 lies inside the clip volume
        driver->setTransform(ETS_PROJECTION, projection);
    }

    // A one-pass material of the shader, each shader parameter bound to a material parameter of its
    // source type when the test lists that type.
    void prepareMaterial(const Vertex& vertex, const Fragment& fragment,
                         const std::vector<std::pair<uint8_t, uint8_t>>& typed) {
        const boost::intrusive_ptr<CFixedGLShader> shader =
            static_cast<CFixedGLShaderManager*>(driver->getShaderManager())
                ->createShader("", vertex, fragment);
        testsupport::RendererBuilder builder;
        std::map<uint8_t, uint16_t> ids;
        for (const auto& [type, valueType] : typed) {
            // C++17 evaluates the right side first, so the size is taken before the new entry
            // exists and the first type gets 0. The ids must follow the order of the builder
            // calls, so the listed types have to be distinct: a repeated one would not grow the
            // map, and later ids would fall behind.
            ids[type] = static_cast<uint16_t>(ids.size());
            builder.parameter(getShaderParameterTypeNames()[type], type, valueType);
        }
        std::vector<uint16_t> bindings;
        for (uint16_t i = 0; i < shader->getParameterCount(0); ++i) {
            // Several light parameters of the shader look up the same ESPT_LIGHT entry and so
            // share one id. A type the test did not list is bound to kNoParameter.
            const auto found = ids.find(sourceTypeOf(shader->getParameters(0)[i].Type));
            bindings.push_back(found == ids.end() ? CMaterialRenderer::kNoParameter : found->second);
        }
        builder.technique("T").pass(shader, bindings);
        // The renderer stays unknown to the renderer manager: batched draws (every 2D draw) still show.
        material_ = CMaterial::allocate(builder.build(driver.get(), "fixed"), "m", 0);
    }

    // The type must have been listed for the current material. A failed assertion leaves just this
    // helper, so the test records the failure and runs on.
    template <class Value> void set(uint8_t type, const Value& value) {
        ASSERT_TRUE(material_->setParameter(material_->getRenderer()->getParameterIDByType(type), 0, value));
    }

    // The lit quad: a directional light along the normal with diffuse 1 and no ambient or specular
    // part, material diffuse (200, 100, 50) and every other colour 0.
    void prepareLitQuad(const Vertex& vertex, const Fragment& fragment,
                        std::vector<std::pair<uint8_t, uint8_t>> extra = {}) {
        prepareQuad();
        std::vector<std::pair<uint8_t, uint8_t>> typed = {{ESPT_DIFFUSE_COLOR, ESPVT_COLOR},
                                                          {ESPT_AMBIENT_COLOR, ESPVT_COLOR},
                                                          {ESPT_SPECULAR_COLOR, ESPVT_COLOR},
                                                          {ESPT_EMSISSION_COLOR, ESPVT_COLOR},
                                                          {ESPT_LIGHT, ESPVT_LIGHT}};
        typed.insert(typed.end(), extra.begin(), extra.end());
        // The material must exist before the set calls below. The five base types take ids 0 to 4
        // and the extras follow from 5. A material ambient of 0 also cancels whatever ambient
        // light the light model adds.
        prepareMaterial(vertex, fragment, typed);
        set(ESPT_DIFFUSE_COLOR, SColor(200, 100, 50, 255));
        set(ESPT_AMBIENT_COLOR, SColor(0, 0, 0, 255));
        set(ESPT_SPECULAR_COLOR, SColor(0, 0, 0, 255));
        set(ESPT_EMSISSION_COLOR, SColor(0, 0, 0, 255));
        boost::intrusive_ptr<CLight> light(new CLight());
        // A directional light has no distance attenuation and the same direction at each vertex,
        // so the lit colour is simply the material diffuse times 1.
        light->Type = ELK_DIRECTIONAL;
        light->DiffuseColor = SColorf(1, 1, 1, 1);
        light->AmbientColor = SColorf(0, 0, 0, 1);
        light->SpecularColor = SColorf(0, 0, 0, 1);
        set(ESPT_LIGHT, light.get());
    }

    void bindTexel(const uint8_t (&texel)[4]) { bindTexels(texel, 1, 1); }

    // An RGBA texture of the rows of texels, sampled nearest, as the material's texture.
    void bindTexels(const uint8_t* texels, int32_t width, int32_t height) {
        glGenTextures(1, &textureName_);
        glBindTexture(GL_TEXTURE_2D, textureName_);
        // The default minifying filter needs mipmaps. With level 0 alone a 2 × 2 texture would be
        // incomplete and its unit would act as if texturing were off.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // RGBA rows are a multiple of 4 bytes long, so they fit GL's default unpack alignment at
        // any width.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        texture_ = new testsupport::GLTextureDouble(driver.get(), textureName_, width, height);
        texture_->bind(0, 0);
        set(ESPT_TEXTURE, static_cast<ITexture*>(texture_.get()));
    }

    // The texture of the texels, made at the first call, as the material's texture.
    void useTexels(const uint8_t* texels, int32_t width, int32_t height) {
        // A new material has no texture set, so each one needs this call. Once the texture exists,
        // the texels and sizes passed are ignored.
        if (!texture_)
            bindTexels(texels, width, height);
        else
            set(ESPT_TEXTURE, static_cast<ITexture*>(texture_.get()));
    }

    // The material is private to the fixture, and test bodies are derived classes that cannot
    // reach it.
    void makeMaterialCurrent() { driver->setMaterial(material_, nullptr); }

    // Every pixel, top row first.
    std::vector<Pixel> screenshot() {
        const boost::intrusive_ptr<CImage> image = driver->createScreenShot();
        // Without an image the result is empty, so a caller must check the size before it indexes.
        return image ? testsupport::imagePixels(*image) : std::vector<Pixel>();
    }

    // The centre pixel after drawing the quad.
    std::vector<int> drawCentre() {
        driver->setMaterial(material_, nullptr);
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        CPrimitiveStream strip;
        strip.primitiveType = EPT_TRIANGLE_STRIP;
        // Four vertices make the two triangles of the strip. The first vertex keeps its default.
        strip.indexCount = strip.endVertex = 4;
        driver->drawImpl(streams_.get(), strip, nullptr);
        const boost::intrusive_ptr<CImage> image = driver->createScreenShot();
        if (!image) return {};
        // Row 8 is found through the image's pitch, which may include padding, and column 8 at 3
        // bytes per pixel.
        const uint8_t* p = image->getData() + (kSize / 2) * image->getPitch() + (kSize / 2) * 3;
        return {p[0], p[1], p[2]};
    }

    static void expectNear(const std::vector<int>& actual, const std::vector<int>& expected) {
        // An empty result from a failed screenshot stops here, before the loop could read past its
        // end.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], kTolerance) << "component " << i;
    }

    boost::intrusive_ptr<testsupport::FixedGLDriverDouble> driver;

private:
    std::unique_ptr<platform::Display> display_;
    // Made by the display and given back through destroyContext; null until SetUp has got that
    // far.
    platform::GlContext* context_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    GLuint textureName_ = 0;
    detail::CFixedGLFunctionPointerSet functions_;
    boost::intrusive_ptr<CMaterial> material_;
    boost::intrusive_ptr<testsupport::GLTextureDouble> texture_;
    boost::intrusive_ptr<CVertexStreams> streams_;
};

TEST_F(FixedGLDriverMesaTest, StartUpOnAnES11ContextSetsItsCapabilities) {
    // The logger must exist before start(), because the version line is written during
    // initialisation.
    testsupport::CapturingLogger log;
    ASSERT_TRUE(start());
    EXPECT_TRUE(log.contains("    OpenGL|ES driver version is 1.1 or better."));
    for (uint32_t bit : {2, 4, 9, 13, 19, 25, 26, 27})
        EXPECT_TRUE(driver->queryCapability(bit)) << bit;
    for (uint32_t bit : {6, 7, 12})
        EXPECT_FALSE(driver->queryCapability(bit)) << bit;
    EXPECT_EQ(driver->getMaxColorAttachments(), 1);
    // GL keeps an error flag until it is read, so one check at the end covers the calls made
    // before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

using FixedGLDriverOnES3Test = lumoratest::EngineTest;

// Uses the plain engine fixture because the context must not be ES 1.1. The context and the driver
// are therefore made and released by hand.
TEST_F(FixedGLDriverOnES3Test, AProgrammableContextGetsNoDriver) {
    std::unique_ptr<platform::Display> display = platform::createHeadlessDisplay(kSize, kSize);
    ASSERT_TRUE(display);
    platform::GlContext* context = display->createContext(platform::GlApi::ES2, nullptr);
    ASSERT_TRUE(context && display->makeCurrent(context));
    // Checks the precondition: the ES2 request must yield a context whose version string names
    // OpenGL ES 3, or the refusal below would test something else.
    ASSERT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("OpenGL ES 3"),
              std::string::npos);
    detail::CFixedGLFunctionPointerSet functions;
    // The entry points load here as well, so the refusal comes from genericDriverInit and not from
    // missing functions.
    ASSERT_TRUE(detail::loadFixedGLFunctions(functions));
    testsupport::CapturingLogger log;
    boost::intrusive_ptr<testsupport::FixedGLDriverDouble> refused(
        new testsupport::FixedGLDriverDouble(functions, {kSize, kSize}));
    EXPECT_FALSE(refused->genericDriverInit({kSize, kSize}));
    EXPECT_FALSE(log.contains("    OpenGL|ES driver version is 1.1 or better."));
    // The driver goes before its context is destroyed.
    refused.reset();
    display->destroyContext(context);
}

TEST(OpenGLESDriverMakers, RegistrationInstallsTheES11Maker) {
    registerOpenGLESDrivers();
    // setDriverMaker returns the maker it replaces, so this call reads the installed maker and
    // removes it in one step.
    EXPECT_EQ(setDriverMaker(EDT_OGLES1, nullptr), &COpenGLESDriver::make);
    // Empties the ES2 slot too, so no maker in it outlasts this test.
    setDriverMaker(EDT_OGLES2, nullptr);
}

TEST_F(FixedGLDriverMesaTest, LightTextureAndFogReachThePixels) {
    ASSERT_TRUE(start());
    Vertex lit;
    lit.setLightCount(1);
    Fragment untextured;
    prepareLitQuad(lit, untextured);
    expectNear(drawCentre(), {200, 100, 50});

    Fragment textured;
    textured.setActiveUnitCount(1);
    prepareLitQuad(lit, textured, {{ESPT_TEXTURE, ESPVT_SAMPLER2D}, {ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4}});
    // The texel modulates the lit colour: red becomes 200 × 128 / 255 ≈ 100, while green and blue
    // are multiplied by 1. A single texel gives the same result for any texture coordinate.
    bindTexel({128, 255, 255, 255});
    expectNear(drawCentre(), {100, 100, 50});

    // The copy keeps the light, so the fog blends over the lit and textured colour of the previous
    // step.
    Vertex fogged = lit;
    fogged.setFogMode(Vertex::EFM_LINEAR);
    prepareLitQuad(fogged, textured,
                   {{ESPT_TEXTURE, ESPVT_SAMPLER2D},
                    {ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4},
                    {ESPT_FOG_START_END, ESPVT_FLOAT2},
                    {ESPT_FOG_COLOR, ESPVT_COLOR}});
    bindTexel({128, 255, 255, 255});
    set(ESPT_FOG_START_END, core::vector2df(0, 2));
    set(ESPT_FOG_COLOR, SColor(0, 0, 255, 255));
    // At eye distance 1 with fog from 0 to 2 the factor is (2 - 1) / (2 - 0) = 0.5. Red and green
    // become 100 × 0.5 = 50, and blue becomes 50 × 0.5 + 255 × 0.5 = 152.5, within the tolerance
    // of 152.
    expectNear(drawCentre(), {50, 50, 152});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FixedGLDriverMesaTest, TwoDRectanglesShowTheirSourceRegionInsideTheClip) {
    using Colour = Pixel;
    // Differs from each colour a region can show, so a pixel that was wrongly drawn or left out is
    // counted.
    const Colour clearColour = {10, 20, 30};
    const Colour red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255}, white = {255, 255, 255};
    struct SRegion {
        core::recti pixels; // [x0, x1) × [y0, y1)
        Colour shown;
    };
    struct SCase {
        const char* name;
        bool textured;
        core::recti destination, source, clip;
        SColor corners;
        // Pixels outside every region show the clear colour.
        std::vector<SRegion> regions;
    };
    // The texture: red and green texels over blue and white ones.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const SColor opaqueWhite(255, 255, 255, 255);
    // In the first case 2 × 2 texels cover 8 × 8 pixels, so each texel is 4 pixels wide. The clip
    // ends at x = 10 and leaves two columns of the green and white texels. In the second the
    // source picks the blue texel, and the clip cuts the rows from 2 to 5. In the third the clip
    // removes columns 2 and 3, and the colour comes from the corners alone.
    const SCase cases[] = {
        {"the whole texture, cut by the clip on the right",
         true,
         {4, 4, 12, 12},
         {0, 0, 2, 2},
         {0, 0, 10, 16},
         opaqueWhite,
         {{{4, 4, 8, 8}, red}, {{8, 4, 10, 8}, green}, {{4, 8, 8, 12}, blue}, {{8, 8, 10, 12}, white}}},
        {"the lower left texel, cut by the clip at the top",
         true,
         {2, 2, 6, 10},
         {0, 1, 1, 2},
         {0, 6, 16, 16},
         opaqueWhite,
         {{{2, 6, 6, 10}, blue}}},
        {"no texture: the corner colour, clamped into the clip",
         false,
         {2, 2, 6, 6},
         {0, 0, 1, 1},
         {4, 0, 16, 16},
         {0, 0, 255, 255},
         {{{4, 2, 6, 6}, blue}}},
    };
    ASSERT_TRUE(start());
    // Must match clearColour above, which the comparison expects outside the regions.
    driver->setClearColor(SColor(10, 20, 30, 255));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fragment fragment;
        fragment.setActiveUnitCount(c.textured ? 1 : 0);
        // Each case gets a new material, so the texture is set again after this and before the
        // material is made current.
        prepareMaterial(Vertex(), fragment, {{ESPT_TEXTURE, ESPVT_SAMPLER2D}});
        if (c.textured) useTexels(texels, 2, 2);
        // The 2D scene switches batching on and takes over the material set before it.
        makeMaterialCurrent();
        ASSERT_TRUE(driver->beginScene2D());
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        const SColor corners[4] = {c.corners, c.corners, c.corners, c.corners};
        driver->draw2DRectangle(c.destination, c.source, corners, &c.clip);
        // Batched draws reach GL only when the batch is flushed.
        driver->flushBatch();
        // Read after the flush and before the 2D scene ends.
        const std::vector<Colour> pixels = screenshot();
        ASSERT_TRUE(driver->endScene2D());
        // Also guards the indexing below, since a failed screenshot gives an empty vector.
        ASSERT_EQ(pixels.size(), size_t(kSize * kSize));
        size_t wrong = 0;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                const Colour* expected = &clearColour;
                // isPointInside alone would let the right and bottom edges count as inside. The
                // two extra tests make the range half-open, so pixel (10, 4) of the first case
                // expects the clear colour and not green.
                for (const SRegion& region : c.regions)
                    if (region.pixels.isPointInside({x, y}) && x < region.pixels.LowerRightCorner.X &&
                        y < region.pixels.LowerRightCorner.Y)
                        expected = &region.shown;
                // Wrong pixels are counted, so a bad case reports one number and not up to 256
                // failures.
                if (!(pixels[y * kSize + x] == *expected)) ++wrong;
            }
        EXPECT_EQ(wrong, 0u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
