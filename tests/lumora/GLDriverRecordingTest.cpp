// The common OpenGL ES driver against a recording entry-point set: start-up tables, render-target
// attachment rules, the state caches, the draw dispatch and the window coordinates.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingGLFunctions.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/video/material/Material.h"
#include "twf/app/CreationSettings.h"
#include "twf/task/TaskManager.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::glCall;
using Calls = std::vector<std::string>;
using CRenderTarget = CCommonGLDriverBase::CRenderTargetBase;

const core::dimension2d<int32_t> kGLDriverRecordingScreen(480, 320);
const core::dimension2d<int32_t> kTargetSize(16, 16);

class GLDriverRecordingTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gl.strings[GL_VERSION] = "OpenGL ES 2.0 build (52)";
        gl.strings[GL_SHADING_LANGUAGE_VERSION] = "OpenGL ES GLSL ES 1.00";
        gl.strings[GL_RENDERER] = "Recorder";
        gl.strings[GL_VENDOR] = "Tests";
        gl.integers[GL_MAX_TEXTURE_IMAGE_UNITS] = {8};
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = {8};
        gl.integers[GL_STENCIL_BITS] = {8};
    }
    void TearDown() override {
        material.reset();
        driver.reset();
        EngineTest::TearDown();
    }

    // Starts a driver on a context that reports the extensions (each name followed by a space).
    void start(const std::string& extensions) {
        gl.strings[GL_EXTENSIONS] = extensions;
        driver = new testsupport::OpenGLES2DriverDouble(gl.functions(), kGLDriverRecordingScreen);
        ASSERT_TRUE(driver->genericDriverInit(kGLDriverRecordingScreen));
        gl.calls.clear();
    }

    boost::intrusive_ptr<CRenderTarget> emptyTarget() {
        return boost::dynamic_pointer_cast<CRenderTarget>(driver->createMultipleRenderTarget(0));
    }

    boost::intrusive_ptr<IRenderBuffer> renderBuffer(E_PIXEL_FORMAT format) {
        return driver->createRenderBuffer(kTargetSize, format);
    }

    // Makes a material of one pass with the state current.
    void useMaterial(const detail::renderpass::SRenderState& state) {
        const boost::intrusive_ptr<CMaterialRenderer> renderer = testsupport::RendererBuilder()
                                                                     .technique("Default")
                                                                     .pass(nullptr, state)
                                                                     .build(driver.get(), "plain");
        material = CMaterial::allocate(renderer, "plain", 0);
        driver->setMaterial(material, nullptr);
    }

    testsupport::RecordingGL gl;
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    boost::intrusive_ptr<CMaterial> material;
};

TEST_F(GLDriverRecordingTest, RenderBufferFormatsFollowTheEightBitExtensions) {
    struct Case {
        const char* extensions;
        E_PIXEL_FORMAT l8;
        E_PIXEL_FORMAT r8g8b8;
    };
    const Case cases[] = {
        {"GL_OES_rgb8_rgba8 ", EPF_R8G8B8A8, EPF_R8G8B8},
        {"GL_ARM_rgba8 ", EPF_R8G8B8A8, EPF_R8G8B8A8},
        {"", EPF_R5G6B5, EPF_R5G6B5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extensions);
        start(c.extensions);
        testsupport::CapturingLogger log;
        const boost::intrusive_ptr<IRenderBuffer> l8 = renderBuffer(EPF_L8);
        ASSERT_TRUE(l8);
        EXPECT_EQ(l8->getPixelFormat(), c.l8);
        EXPECT_EQ(driver->getPixelFormatInfo(EPF_R8G8B8).RenderBufferFormat, c.r8g8b8);
        const std::string hint = std::string("using ") + pixel_format::getName(c.l8) + " instead of L8";
        EXPECT_EQ(log.entries, (std::vector<testsupport::CapturingLogger::Entry>{
                                   {ELL_ERROR, "Render buffer format not supported", hint}}));
    }
}

TEST_F(GLDriverRecordingTest, AFifthColourAttachmentOverflows) {
    gl.integers[GL_MAX_COLOR_ATTACHMENTS_NV] = {6};
    start("GL_OES_rgb8_rgba8 GL_NV_fbo_color_attachments ");
    EXPECT_EQ(driver->getMaxColorAttachments(), 4);
    const boost::intrusive_ptr<CRenderTarget> target = emptyTarget();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(target->attach(ERTA_COLOR, renderBuffer(EPF_R8G8B8A8).get()));
    testsupport::CapturingLogger log;
    EXPECT_FALSE(target->attach(ERTA_COLOR, renderBuffer(EPF_R8G8B8A8).get()));
    EXPECT_EQ(target->hasAttachment(ERTA_COLOR), 4u);
    EXPECT_EQ(log.entries, (std::vector<testsupport::CapturingLogger::Entry>{
                               {ELL_WARNING, "Color attachment overflow!", ""}}));
}

TEST_F(GLDriverRecordingTest, WithoutTheAttachmentsExtensionTheSecondColourOverflows) {
    start("GL_OES_rgb8_rgba8 ");
    const boost::intrusive_ptr<CRenderTarget> target = emptyTarget();
    EXPECT_TRUE(target->attach(ERTA_COLOR, renderBuffer(EPF_R8G8B8A8).get()));
    testsupport::CapturingLogger log;
    EXPECT_FALSE(target->attach(ERTA_COLOR, renderBuffer(EPF_R8G8B8A8).get()));
    EXPECT_TRUE(log.contains("Color attachment overflow!"));
}

TEST_F(GLDriverRecordingTest, PackedDepthMustMatchTheStencilObject) {
    start("GL_OES_packed_depth_stencil GL_OES_stencil8 ");
    const boost::intrusive_ptr<IRenderBuffer> stencil = renderBuffer(EPF_STENCIL8);
    const boost::intrusive_ptr<IRenderBuffer> packed = renderBuffer(EPF_DEPTH24_STENCIL8);
    const boost::intrusive_ptr<CRenderTarget> target = emptyTarget();
    ASSERT_TRUE(target->attach(ERTA_STENCIL, stencil.get()));
    testsupport::CapturingLogger log;
    EXPECT_FALSE(target->attach(ERTA_DEPTH, packed.get()));
    EXPECT_EQ(
        log.entries,
        (std::vector<testsupport::CapturingLogger::Entry>{
            {ELL_ERROR, "invalid packed depth stencil attachment (does not match added stencil attachment)",
             ""}}));
    EXPECT_FALSE(target->hasAttachment(ERTA_DEPTH));

    const boost::intrusive_ptr<CRenderTarget> shared = emptyTarget();
    EXPECT_TRUE(shared->attach(ERTA_DEPTH, packed.get()));
    EXPECT_TRUE(shared->attach(ERTA_STENCIL, packed.get()));
    EXPECT_EQ(shared->hasAttachment(ERTA_DEPTH_STENCIL), 1u);
}

TEST_F(GLDriverRecordingTest, DetachingAColourThatIsNotThereIsRefused) {
    start("GL_OES_rgb8_rgba8 GL_NV_fbo_color_attachments ");
    const boost::intrusive_ptr<CRenderTarget> target = emptyTarget();
    EXPECT_FALSE(target->detach(ERTA_COLOR, 0));
    EXPECT_EQ(target->hasAttachment(ERTA_COLOR), 0u);

    const boost::intrusive_ptr<IRenderBuffer> first = renderBuffer(EPF_R8G8B8A8);
    const boost::intrusive_ptr<IRenderBuffer> second = renderBuffer(EPF_R8G8B8A8);
    ASSERT_TRUE(target->attach(ERTA_COLOR, first.get()));
    EXPECT_FALSE(target->detach(ERTA_COLOR, 1));
    EXPECT_TRUE(target->detach(ERTA_COLOR, 0));
    EXPECT_EQ(target->hasAttachment(ERTA_COLOR), 0u);
    EXPECT_FALSE(target->detach(ERTA_COLOR, 0));
    // The released buffer is the target's no longer.
    EXPECT_EQ(first->getReferenceCount(), 1);
}

// The colour, sample, depth and stencil words of the context block, in that order.
TEST_F(GLDriverRecordingTest, InitDriverKeepsFourValuesOfTheContextBlock) {
    start("");
    twf::ContextSettings context;
    context.renderApi = 4;
    context.sharedContexts = 1;
    context.colorBits = 32;
    context.depthBits = 24;
    context.stencilBits = 8;
    context.msaa = 2;
    EXPECT_TRUE(driver->initDriver(&context));
    EXPECT_EQ(driver->getWindowValues(), (CCommonGLDriverBase::SWindowValues{32, 2, 24, 8}));
    EXPECT_TRUE(driver->initDriver(nullptr)) << "no block keeps what was kept";
    EXPECT_EQ(driver->getWindowValues(), (CCommonGLDriverBase::SWindowValues{32, 2, 24, 8}));
}

TEST_F(GLDriverRecordingTest, ASecondIdenticalDrawSendsNoStateCall) {
    start("");
    detail::renderpass::SRenderState state;
    state.set(detail::renderpass::BlendEnable, 1);
    state.set(detail::renderpass::CullEnable, 1);
    state.set(detail::renderpass::StencilTestEnable, 1);
    useMaterial(state);
    CPrimitiveStream triangles;
    triangles.indexCount = triangles.endVertex = 3;
    triangles.primitiveType = EPT_TRIANGLES;
    driver->drawImpl(nullptr, triangles, nullptr);
    EXPECT_FALSE(gl.callsNamed("glEnable").empty());
    gl.calls.clear();
    driver->drawImpl(nullptr, triangles, nullptr);
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glDrawArrays", GL_TRIANGLES, 0, 3)}));
}

TEST_F(GLDriverRecordingTest, DepthTestOffSendsNoDepthMaskAndBackOnSendsBoth) {
    start("");
    detail::renderpass::SRenderState& requested = driver->getRequestedPassState();
    requested.set(detail::renderpass::DepthTestEnable, 0);
    driver->applyPassState();
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glDisable", GL_DEPTH_TEST)}));
    gl.calls.clear();
    requested.set(detail::renderpass::DepthTestEnable, 1);
    driver->applyPassState();
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glEnable", GL_DEPTH_TEST), glCall("glDepthFunc", GL_LEQUAL),
                                      glCall("glDepthMask", GL_TRUE)}));
}

TEST_F(GLDriverRecordingTest, AfterARestoreTheNextTextureBinds) {
    start("");
    const boost::intrusive_ptr<testsupport::GLTextureDouble> texture(
        new testsupport::GLTextureDouble(driver.get(), 7));
    EXPECT_TRUE(driver->setTexture(1, texture.get(), ETT_2D));
    EXPECT_EQ(texture->binds, 1);
    gl.calls.clear();
    EXPECT_TRUE(driver->setTexture(1, texture.get(), ETT_2D));
    EXPECT_TRUE(driver->setTexture(1, texture.get(), ETT_2D));
    EXPECT_TRUE(gl.callsNamed("glBindTexture").empty());
    driver->restoreRenderState();
    gl.calls.clear();
    EXPECT_TRUE(driver->setTexture(1, texture.get(), ETT_2D));
    EXPECT_EQ(gl.callsNamed("glBindTexture"), (Calls{glCall("glBindTexture", GL_TEXTURE_2D, 7)}));
    EXPECT_FALSE(driver->setTexture(8, texture.get(), ETT_2D));
}

class GLDrawDispatchTest : public GLDriverRecordingTest {
protected:
    static constexpr uint32_t kGpuIndexBuffer = 9;

    // An index stream over a GPU buffer of the indices, bound as the element buffer: the draws
    // address it by offsets.
    CPrimitiveStream indexed(std::vector<uint16_t> indices, uint16_t type) {
        driver->bindBuffer(EBT_INDEX, kGpuIndexBuffer, false);
        gl.calls.clear();
        indexData = std::move(indices);
        CPrimitiveStream stream;
        stream.indexBuffer = driver->createBuffer(EBT_INDEX, EBU_STATIC, uint32_t(indexData.size() * 2),
                                                  indexData.data(), false);
        stream.indexCount = uint32_t(indexData.size());
        stream.indexType = EIT_16BIT;
        stream.primitiveType = type;
        return stream;
    }
    CPrimitiveStream unindexed(uint32_t first, uint32_t count, uint16_t type) {
        CPrimitiveStream stream;
        stream.firstVertex = first;
        stream.indexCount = count;
        stream.endVertex = first + count;
        stream.primitiveType = type;
        return stream;
    }

    std::vector<uint16_t> indexData;
};

TEST_F(GLDrawDispatchTest, IndexedQuadsAreOneStripEach) {
    start("");
    detail::drawPrimitives(*driver, indexed({0, 1, 2, 3, 4, 5, 6, 7}, EPT_QUADS), EPM_FILL, nullptr);
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glDrawElements", GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, 0),
                                      glCall("glDrawElements", GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, 8)}));
}

TEST_F(GLDrawDispatchTest, LineModeDrawsALoopPerPrimitive) {
    start("");
    detail::drawPrimitives(*driver, indexed({0, 1, 2, 3, 4}, EPT_TRIANGLE_STRIP), EPM_LINE, nullptr);
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glDrawElements", GL_LINE_LOOP, 3, GL_UNSIGNED_SHORT, 0),
                                      glCall("glDrawElements", GL_LINE_LOOP, 3, GL_UNSIGNED_SHORT, 2),
                                      glCall("glDrawElements", GL_LINE_LOOP, 3, GL_UNSIGNED_SHORT, 4)}));
    gl.calls.clear();
    detail::drawPrimitives(*driver, indexed({0, 1}, EPT_TRIANGLE_STRIP), EPM_LINE, nullptr);
    EXPECT_TRUE(gl.stateCalls().empty());
}

TEST_F(GLDrawDispatchTest, UnindexedQuadsBecomeTrianglesFromClientIndices) {
    struct Case {
        uint32_t first;
        uint32_t count;
        uint16_t type;
        std::vector<uint32_t> indices;
    };
    const Case cases[] = {
        {10, 4, EPT_QUADS, {10, 11, 13, 13, 11, 12}},
        {0, 6, EPT_QUAD_STRIP, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}},
    };
    start("");
    // A GPU index buffer bound before must not turn the client block into an offset.
    driver->bindBuffer(EBT_INDEX, kGpuIndexBuffer, false);
    for (const Case& c : cases) {
        gl.clientIndices.clear();
        detail::drawPrimitives(*driver, unindexed(c.first, c.count, c.type), EPM_FILL, nullptr);
        EXPECT_EQ(gl.clientIndices, (std::vector<std::vector<uint32_t>>{c.indices}));
    }
}

// Past vertex 65,535 the indices are 32-bit where the context takes them; elsewhere each quad is drawn
// from its own vertices.
TEST_F(GLDrawDispatchTest, UnindexedQuadsPastTheSixteenBitVertexNumbersKeepTheirNumbers) {
    start("GL_OES_element_index_uint ");
    ASSERT_TRUE(driver->hasWideIndices());
    detail::drawPrimitives(*driver, unindexed(65532, 8, EPT_QUADS), EPM_FILL, nullptr);
    EXPECT_EQ(gl.clientIndices,
              (std::vector<std::vector<uint32_t>>{
                  {65532, 65533, 65535, 65535, 65533, 65534, 65536, 65537, 65539, 65539, 65537, 65538}}));

    start("");
    ASSERT_FALSE(driver->hasWideIndices());
    detail::drawPrimitives(*driver, unindexed(65532, 8, EPT_QUADS), EPM_FILL, nullptr);
    detail::drawPrimitives(*driver, unindexed(65532, 8, EPT_QUAD_STRIP), EPM_FILL, nullptr);
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glDrawArrays", GL_TRIANGLE_FAN, 65532, 4),
                                      glCall("glDrawArrays", GL_TRIANGLE_FAN, 65536, 4),
                                      glCall("glDrawArrays", GL_TRIANGLE_STRIP, 65532, 8)}));
}

TEST_F(GLDrawDispatchTest, ViewportsAreSentInWindowCoordinates) {
    start("");
    driver->setViewportImpl(core::recti(10, 20, 110, 70));
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glViewport", 10, 250, 100, 50)}));
    gl.calls.clear();
    driver->setOrientation(1);
    // Turning the screen applies its own viewport again.
    gl.calls.clear();
    driver->setViewportImpl(core::recti(0, 0, 100, 50));
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glViewport", 0, 0, 50, 100)}));
    gl.calls.clear();
    driver->setViewportImpl(core::recti(0, 0, 100, 50));
    EXPECT_TRUE(gl.stateCalls().empty());
}

TEST_F(GLDrawDispatchTest, TheTwoDTransformMapsPixelCentres) {
    start("");
    driver->set2DTransform();
    const core::matrix4& projection = driver->getTransform(ETS_PROJECTION);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(projection[5], -2.0f / 320.0f);
    EXPECT_FLOAT_EQ(projection[10], -1.0f);
    EXPECT_FLOAT_EQ(projection[12], 0.75f / 480.0f - 1.0f);
    EXPECT_FLOAT_EQ(projection[13], 1.0f - 0.75f / 320.0f);
    EXPECT_FLOAT_EQ(projection[15], 1.0f);
    for (int element : {1, 2, 3, 4, 6, 7, 8, 9, 11, 14})
        EXPECT_EQ(projection[element], 0.0f) << element;
}

TEST_F(GLDrawDispatchTest, StartUpLogsTheDriverAndEveryExtension) {
    testsupport::CapturingLogger log;
    start("GL_OES_rgb8_rgba8 GL_MADE_UP_extension GL_OES_depth24");
    EXPECT_TRUE(log.contains("Driver informations:"));
    EXPECT_TRUE(log.contains("    Driver : OpenGL ES 2.0 build (52)"));
    EXPECT_TRUE(log.contains("\tGL_OES_rgb8_rgba8"));
    EXPECT_TRUE(log.contains("\tGL_MADE_UP_extension"));
    // The text after the last space is not a name.
    EXPECT_FALSE(log.contains("\tGL_OES_depth24"));
    EXPECT_FALSE(driver->getExtensions().has(EGLX_OES_depth24));
    EXPECT_TRUE(driver->getExtensions().has(EGLX_OES_rgb8_rgba8));
    EXPECT_EQ(driver->getGLVersion(), 200u);
}

TEST_F(GLDrawDispatchTest, StartUpKeepsTheLargestTextureSizeAndRefusesLargerTextures) {
    gl.integers[GL_MAX_TEXTURE_SIZE] = {2048};
    start("");
    EXPECT_EQ(driver->getMaxTextureSize(), core::dimension2d<int32_t>(2048, 2048));
    STextureDesc desc;
    desc.Width = 2048;
    desc.Height = 2048;
    EXPECT_TRUE(driver->createTexture("fits", desc));
    desc.Width = 65536;
    desc.Height = 65536;
    testsupport::CapturingLogger log;
    EXPECT_FALSE(driver->createTexture("huge", desc));
    EXPECT_TRUE(log.contains("adding texture huge: size 65536x65536 above the driver's maximum (2048x2048)"));
}

TEST_F(GLDrawDispatchTest, AContextBelowTwoPointZeroDoesNotStart) {
    gl.strings[GL_VERSION] = "OpenGL ES-CM 1.1";
    driver = new testsupport::OpenGLES2DriverDouble(gl.functions(), kGLDriverRecordingScreen);
    EXPECT_FALSE(driver->genericDriverInit(kGLDriverRecordingScreen));
}

} // namespace

namespace {

TEST_F(GLDriverRecordingTest, ABindWithoutContextRunsOnTheGraphicsThread) {
    start("");
    uint16_t indices[3] = {0, 1, 2};
    const boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_INDEX, EBU_STATIC, sizeof(indices), indices, false);
    twf::TaskManager<CPU_GRAPHICS_TASK>& graphics = twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance();
    const bool enabled = graphics.isEnabled();
    graphics.setEnabled(true);
    const twf::TaskHandler<CPU_GRAPHICS_TASK> frameThread; // what a device runs each frame
    std::thread loader([&] { buffer->bind(EBBF_DROP_CLIENT_DATA, 0); });
    loader.join();
    EXPECT_TRUE(gl.calls.empty());
    EXPECT_FALSE(buffer->hasGpuObject());
    EXPECT_EQ(buffer->getReferenceCount(), 2); // the queued task holds one
    EXPECT_TRUE(twf::TaskHandlerConsumeSingle<CPU_GRAPHICS_TASK>::Consume());
    EXPECT_TRUE(buffer->hasGpuObject());
    EXPECT_EQ(gl.callsNamed("glBufferData").size(), 1u);
    EXPECT_EQ(buffer->getReferenceCount(), 1);
    graphics.setEnabled(enabled);
}

} // namespace

namespace {

TEST_F(GLDriverRecordingTest, GLErrorsAreLoggedByName) {
    start("");
    struct Case {
        uint32_t code;
        const char* logged;
    };
    const Case cases[] = {{0x500, "GL_INVALID_ENUM"},
                          {0x502, "GL_INVALID_OPERATION"},
                          {0x506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
                          {0x999, "GL Unknown error 0x999"}};
    for (const Case& c : cases) {
        testsupport::CapturingLogger log;
        gl.errors.push_back(c.code);
        EXPECT_TRUE(driver->testGLError());
        EXPECT_EQ(log.entries, (std::vector<testsupport::CapturingLogger::Entry>{{ELL_ERROR, c.logged, ""}}));
    }
    EXPECT_FALSE(driver->testGLError());
    // A screenshot whose read fails is none.
    gl.errors.push_back(0x502);
    EXPECT_FALSE(driver->createScreenShot());
}

TEST_F(GLDriverRecordingTest, ClearingDepthOpensTheDepthMaskOnlyForTheClear) {
    start("");
    driver->getRequestedPassState().set(detail::renderpass::DepthWriteEnable, 0);
    driver->applyPassState();
    gl.calls.clear();
    driver->clearBuffers(ECB_DEPTH);
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glDepthMask", GL_TRUE), glCall("glClear", GL_DEPTH_BUFFER_BIT),
                                      glCall("glDepthMask", GL_FALSE)}));
}

} // namespace
