// GL textures, render targets and buffers of the OpenGL ES 2.0 driver on the headless Mesa context,
// read back: sampled texels, a picture drawn into a texture, bytes written from another thread.
#include "EngineEnvironment.h"
#include "support/EngineDoubles.h"
#include "support/GLDriverDoubles.h"
#include "support/GLTestProgram.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/video/material/Material.h"
#include "twf/task/TaskManager.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

// Both sides are even, so a 2x2 texture stretched over the picture splits it into four equal
// blocks of 32x16 pixels.
constexpr int32_t kGLObjectsMesaWidth = 64;
constexpr int32_t kGLObjectsMesaHeight = 32;
// None of the colours the tests look for equals this one, so a pixel that a draw failed to cover
// never counts as a hit.
const SColor kGLObjectsMesaClearColour(10, 200, 30, 255);

// The whole viewport as a strip; the sampling program maps it to texture coordinates 0-1.
const float kScreenQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

// Clip coordinate -1 becomes -1 * 0.5 + 0.5 = 0 and 1 becomes 1, so the bottom left corner of the
// screen reads the first texel in memory.
const char* const kSamplingVertexShader = "attribute vec2 position;\n"
                                          "varying vec2 uv;\n"
                                          "void main() {\n"
                                          "    uv = position * 0.5 + 0.5;\n"
                                          "    gl_Position = vec4(position, 0.0, 1.0);\n"
                                          "}\n";
const char* const kSamplingFragmentShader = "precision mediump float;\n"
                                            "uniform sampler2D texels;\n"
                                            "varying vec2 uv;\n"
                                            "void main() { gl_FragColor = texture2D(texels, uv); }\n";

using Pixel = testsupport::MesaScreen::Pixel;

// Fixture that plays the graphics thread: the test's own thread holds the Mesa context, owns the
// driver and runs the queued graphics tasks. Drawing mixes raw GL calls for program and vertex
// attributes with driver calls for textures, clears and the draw itself.
class GLObjectsMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen_ = std::make_unique<testsupport::MesaScreen>(kGLObjectsMesaWidth, kGLObjectsMesaHeight);
        ASSERT_TRUE(screen_->ready());
        // The entry points must be loaded before the driver is built, because the driver gets its
        // function set through the constructor.
        ASSERT_TRUE(detail::loadProgrammableGLFunctions(functions_));
        twf::TaskManager<CPU_GRAPHICS_TASK>& graphics = twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance();
        // The task manager is a singleton shared with other tests, so its old state is kept for
        // TearDown to put back.
        graphicsWasEnabled_ = graphics.isEnabled();
        graphics.setEnabled(true);
        driver =
            new testsupport::OpenGLES2DriverDouble(functions_, {kGLObjectsMesaWidth, kGLObjectsMesaHeight});
        ASSERT_TRUE(driver->genericDriverInit({kGLObjectsMesaWidth, kGLObjectsMesaHeight}));
        driver->setClearColor(kGLObjectsMesaClearColour);
        // The tests draw with programs of their own behind the driver's program cache; a priming draw
        // would make the driver's own program current under them.
        driver->setOption(EDO_PRIME_TEXTURES, false);
        const boost::intrusive_ptr<CMaterialRenderer> renderer =
            testsupport::RendererBuilder().technique("Default").pass(nullptr).build(driver.get(), "plain");
        material_ = CMaterial::allocate(renderer, "plain", 0);
        driver->setMaterial(material_, nullptr);
    }
    // Material and driver go first, while the context they may need for their GL objects still
    // exists; the screen goes last.
    void TearDown() override {
        twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance().setEnabled(graphicsWasEnabled_);
        material_.reset();
        driver.reset();
        // TearDown also runs after a failed assertion in SetUp, when there may be no screen and
        // hence no context to call GL in. A program that was never linked is 0, which
        // glDeleteProgram ignores.
        if (screen_ && screen_->ready()) {
            glDeleteProgram(samplingProgram_);
            glDeleteProgram(flatProgram_);
        }
        screen_.reset();
        EngineTest::TearDown();
    }

    // Draws a 4-vertex strip over the viewport with the program GL holds.
    void drawStrip() {
        // The stream names no vertex or index buffer. The caller must have made a program current
        // and set up attribute 0 beforehand.
        CPrimitiveStream stream;
        // Four vertices of a strip give two triangles, which together cover the viewport.
        stream.indexCount = stream.endVertex = 4;
        stream.primitiveType = EPT_TRIANGLE_STRIP;
        driver->drawImpl(nullptr, stream, nullptr);
    }

    // The texture on unit 0 stretched over the screen.
    std::vector<Pixel> drawSampled(ITexture* texture) {
        // Linked at the first use and then kept until TearDown, since the context has to be
        // current.
        if (!samplingProgram_)
            samplingProgram_ =
                testsupport::linkPositionProgram(kSamplingVertexShader, kSamplingFragmentShader);
        glUseProgram(samplingProgram_);
        // With no buffer bound to GL_ARRAY_BUFFER, GL reads this pointer as client memory when it
        // draws, so the array has to outlive the draw. Stride 0 means tightly packed pairs of
        // floats.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kScreenQuad);
        glEnableVertexAttribArray(0);
        // The sampler uniform is never set: linking leaves it at 0, which selects texture unit 0.
        EXPECT_TRUE(driver->setTexture(0, texture, ETT_2D));
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        drawStrip();
        return screenshot();
    }

    // A missing image fails the test but still returns, with an empty vector; check the size
    // before indexing into the result.
    std::vector<Pixel> screenshot() {
        const boost::intrusive_ptr<CImage> image = driver->createScreenShot();
        EXPECT_TRUE(image);
        return image ? testsupport::imagePixels(*image) : std::vector<Pixel>();
    }

    // Rows follow each other from the top: column 63 of row 31 is index 31 * 64 + 63 = 2047, the
    // last pixel. There is no bounds check.
    static Pixel at(const std::vector<Pixel>& pixels, int32_t column, int32_t row) {
        return pixels[size_t(row) * kGLObjectsMesaWidth + size_t(column)];
    }

    // Counts exact matches only, so blended or rounded colours are left out.
    static size_t count(const std::vector<Pixel>& pixels, Pixel colour) {
        return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
    }

    const twf::TaskHandler<CPU_GRAPHICS_TASK> frameThread; // what a device runs each frame
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    GLuint flatProgram_ = 0;

private:
    // Owns the GL context, so it must outlive the driver and both programs.
    std::unique_ptr<testsupport::MesaScreen> screen_;
    detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<CMaterial> material_;
    GLuint samplingProgram_ = 0;
    bool graphicsWasEnabled_ = false;
};

// Nearest sampling puts the edge in the middle: column 31 has its centre at 31.5 / 64, just below
// 0.5, and reads the left texel, while column 32 reads the right one.
TEST_F(GLObjectsMesaTest, AQuadWithATwoByTwoTextureShowsItsTexels) {
    // Rows bottom first, as GL reads them.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const boost::intrusive_ptr<ITexture> texture =
        driver->createTexture("checker", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 2, 2, false));
    ASSERT_TRUE(texture);
    // The texture does not take ownership of the array, which lives on the stack and outlasts the
    // draw below.
    texture->setData(const_cast<uint8_t*>(texels), false, false);
    // Linear filtering would mix neighbouring texels along the edges and break the exact counts.
    texture->setMinFilter(ETFT_NEAREST);
    texture->setMagFilter(ETFT_NEAREST);
    const std::vector<Pixel> pixels = drawSampled(texture.get());
    ASSERT_EQ(pixels.size(), size_t(kGLObjectsMesaWidth * kGLObjectsMesaHeight));
    // Screenshot rows are top first.
    EXPECT_TRUE((at(pixels, 0, kGLObjectsMesaHeight - 1) == Pixel{255, 0, 0}));
    EXPECT_TRUE((at(pixels, kGLObjectsMesaWidth - 1, kGLObjectsMesaHeight - 1) == Pixel{0, 255, 0}));
    EXPECT_TRUE((at(pixels, 0, 0) == Pixel{0, 0, 255}));
    EXPECT_TRUE((at(pixels, kGLObjectsMesaWidth - 1, 0) == Pixel{255, 255, 255}));
    // 64 * 32 / 4 = 512 pixels for each texel; the four counts add up to the whole picture, so no
    // other colour can appear.
    const size_t quarter = size_t(kGLObjectsMesaWidth * kGLObjectsMesaHeight / 4);
    for (const Pixel& texel : {Pixel{255, 0, 0}, Pixel{0, 255, 0}, Pixel{0, 0, 255}, Pixel{255, 255, 255}})
        EXPECT_EQ(count(pixels, texel), quarter);
}

TEST_F(GLObjectsMesaTest, AColourDrawnIntoATextureTargetShowsWhenItIsSampled) {
    STextureDesc desc = testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 16, 16, false);
    desc.IsRenderTarget = true;
    const boost::intrusive_ptr<ITexture> texture = driver->createTexture("target", desc);
    ASSERT_TRUE(texture);
    const boost::intrusive_ptr<IRenderTarget> target = driver->createRenderTarget(texture, 0, 0);
    ASSERT_TRUE(target);
    driver->pushRenderTarget(target);
    // The driver's clear colour is changed while the target is bound, so the clear fills the
    // texture and not the screen.
    driver->setClearColor(SColor(200, 50, 100, 255));
    driver->clearBuffers(ECB_COLOR);
    driver->popRenderTarget();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Without this the screen would be cleared to the very colour counted below, and the test
    // would pass even if the texture were never drawn.
    driver->setClearColor(kGLObjectsMesaClearColour);
    const std::vector<Pixel> pixels = drawSampled(texture.get());
    // The texture holds one colour throughout, so filtering cannot change the result.
    EXPECT_EQ(count(pixels, {200, 50, 100}), size_t(kGLObjectsMesaWidth * kGLObjectsMesaHeight));
}

TEST_F(GLObjectsMesaTest, BytesWrittenOffThreadToABufferWithoutClientDataAreDrawn) {
    const boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_STATIC, sizeof(kScreenQuad), nullptr, false);
    // Binding on this thread creates the GL object here, where the context is current; the loader
    // thread has none.
    buffer->bind(0, 0);
    ASSERT_TRUE(buffer->hasGpuObject());
    // With no client copy to fall back on, the bytes can reach the picture only through the GL
    // buffer.
    ASSERT_EQ(buffer->getClientData(), nullptr);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        buffer->subData(0, sizeof(kScreenQuad), kScreenQuad, 0, 0);
        done = true;
    });
    // The loader's write is carried out by a task on this thread, so the queue has to be drained
    // before joining; joining first could leave both threads waiting for each other.
    while (!done)
        twf::TaskHandlerConsumeSingle<CPU_GRAPHICS_TASK>::Consume();
    loader.join();

    flatProgram_ =
        testsupport::linkPositionProgram(testsupport::kFlatVertexShader, testsupport::kFlatFragmentShader);
    glUseProgram(flatProgram_);
    const auto* glBuffer = dynamic_cast<testsupport::OpenGLES2DriverDouble::CBuffer*>(buffer.get());
    ASSERT_TRUE(glBuffer);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the bind has to
    // come first. The null pointer then means offset 0 in that buffer.
    driver->bindBuffer(EBT_VERTEX, glBuffer->getGLName(), false);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
    drawStrip();
    // With a buffer still bound, a later client pointer such as the one in drawSampled would be
    // taken as an offset into it.
    driver->bindBuffer(EBT_VERTEX, 0, false);
    EXPECT_EQ(count(screenshot(), {255, 128, 0}), size_t(kGLObjectsMesaWidth * kGLObjectsMesaHeight));
}

} // namespace
