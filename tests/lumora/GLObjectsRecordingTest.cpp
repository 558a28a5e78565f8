// GL textures, buffers and render targets of the common OpenGL ES driver against a recording
// entry-point set: uploads, failures, work handed to the graphics thread, mapping and compilation.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingGLFunctions.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLBufferBase.h"
#include "twf/task/TaskManager.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::CapturingLogger;
using testsupport::glCall;
using Calls = std::vector<std::string>;
using Entries = std::vector<CapturingLogger::Entry>;

// Differs from the size of the render targets below, so a viewport recorded for a target cannot be
// mistaken for the screen's.
const core::dimension2d<int32_t> kGLObjectsRecordingScreen(480, 320);

// Fixture without a real GL: the recorder answers the driver's queries and logs its calls as
// strings. A test sets the answers it needs, calls start() to build a driver, acts, and compares
// the recorded calls. The test's thread stands for the graphics thread, and extra threads stand
// for loaders without a context.
class GLObjectsRecordingTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These answers describe a plain ES 2.0 context. They must be in place before start(),
        // which initialises the driver from them; a test that needs another version overrides them
        // first.
        gl.strings[GL_VERSION] = "OpenGL ES 2.0";
        gl.strings[GL_SHADING_LANGUAGE_VERSION] = "OpenGL ES GLSL ES 1.00";
        gl.integers[GL_MAX_TEXTURE_IMAGE_UNITS] = {8};
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = {8};
        twf::TaskManager<CPU_GRAPHICS_TASK>& graphics = twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance();
        // The task manager is shared between tests, so its former state is remembered and restored
        // in TearDown.
        graphicsWasEnabled_ = graphics.isEnabled();
        graphics.setEnabled(true);
    }
    void TearDown() override {
        // What the material lets go queues deletions too; none may reach the next test.
        material.reset();
        // Runs the deletions while the driver still exists; the second pump below picks up
        // whatever the driver's own end queues.
        pump();
        driver.reset();
        pump();
        // Restored only after both pumps, so the queue is drained while the manager is still
        // enabled.
        twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance().setEnabled(graphicsWasEnabled_);
        EngineTest::TearDown();
    }

    // May be called several times in a test: each call replaces the driver with a new one that
    // sees the given extensions. Objects made by the earlier driver should not be handed to the
    // new one.
    void start(const std::string& extensions) {
        gl.strings[GL_EXTENSIONS] = extensions;
        driver = new testsupport::OpenGLES2DriverDouble(gl.functions(), kGLObjectsRecordingScreen);
        // An assertion in a helper leaves only the helper, so after a failure here the test body
        // still goes on.
        ASSERT_TRUE(driver->genericDriverInit(kGLObjectsRecordingScreen));
        // Drops the calls made during initialisation, so a test sees only those it causes itself.
        gl.calls.clear();
    }

    // A texture of the driver with zeroed client data of every level (level 0 only when asked).
    boost::intrusive_ptr<ITexture> texture(uint32_t type, E_PIXEL_FORMAT format, uint32_t width,
                                           uint32_t height, bool mipmaps, bool levelZeroOnly = false) {
        boost::intrusive_ptr<ITexture> made = driver->createTexture(
            "texture", testsupport::describeTexture(type, format, width, height, mipmaps));
        // Lets a test check that the driver refused the texture, instead of crashing on the null
        // pointer.
        if (!made) return nullptr;
        // The trailing parentheses zero the block. Passing true hands it to the texture, so nobody
        // else may delete it.
        made->setData(new uint8_t[made->getDataSize()](), true, levelZeroOnly);
        return made;
    }

    // Runs the work on a thread without GL context and drains the graphics queue meanwhile, as the
    // frame thread would; answers how many tasks ran.
    template <class Work> int onLoaderThread(Work work) {
        // Set only after the work has returned, so the loop below keeps serving tasks for as long
        // as the work may be waiting for one.
        std::atomic<bool> done{false};
        std::thread loader([&] {
            work();
            done = true;
        });
        int ran = 0;
        // Counts the tasks run before the loader is seen to be done. Work that queues a task
        // without waiting for it may leave that task behind, so such tests use a bare thread and
        // pump() instead.
        while (!done)
            if (twf::TaskHandlerConsumeSingle<CPU_GRAPHICS_TASK>::Consume()) ++ran;
        loader.join();
        return ran;
    }

    // Runs tasks until the queue is empty, including those that a running task adds, and answers
    // how many there were.
    static int pump() {
        int ran = 0;
        while (twf::TaskHandlerConsumeSingle<CPU_GRAPHICS_TASK>::Consume())
            ++ran;
        return ran;
    }

    size_t count(const std::string& name) const { return gl.callsNamed(name).size(); }

    // Declared first and so destroyed last, after the members whose release may still queue tasks.
    const twf::TaskHandler<CPU_GRAPHICS_TASK> frameThread; // what a device runs each frame
    // Has to outlive the driver, which calls through its entry points, and also any queued
    // deletion, which may run after the driver is gone.
    testsupport::RecordingGL gl;
    // Null until start() is called.
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    // Only set by tests that draw. It is kept here so that TearDown can release it before the
    // driver.
    boost::intrusive_ptr<CMaterial> material;

private:
    bool graphicsWasEnabled_ = false;
};

// L8 takes one byte per pixel, so the pitch equals the width. GL rounds each row up to the unpack
// alignment: with the initial 4, a row of 3 bytes would be read as 4 and the second row would
// start one byte too late.
TEST_F(GLObjectsRecordingTest, RowsUploadWithTheAlignmentTheirPitchAllows) {
    struct Case {
        uint32_t width;
        int32_t alignment; // 0: the initial 4 stays, nothing is sent
    };
    // The largest power of two up to 4 that divides the pitch is expected: 6 is divisible by 2 but
    // not by 4, so it gives 2, while 3 leaves only 1.
    const Case cases[] = {{3, 1}, {2, 2}, {4, 0}, {6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A new driver for each width also starts again from GL's initial alignment of 4, so no
        // case inherits the value of the one before.
        start("");
        const boost::intrusive_ptr<ITexture> l8 = texture(ETT_2D, EPF_L8, c.width, 2, false);
        ASSERT_TRUE(driver->setTexture(0, l8.get(), ETT_2D));
        const Calls alignments = gl.callsNamed("glPixelStorei");
        if (c.alignment == 0) {
            EXPECT_TRUE(alignments.empty());
        } else {
            EXPECT_EQ(alignments, (Calls{glCall("glPixelStorei", GL_UNPACK_ALIGNMENT, c.alignment)}));
        }
        // The recorded pointer is the texture's own client memory, so the rows go to GL as they
        // are, without being repacked first.
        const auto image = std::find(gl.calls.begin(), gl.calls.end(),
                                     glCall("glTexImage2D", GL_TEXTURE_2D, 0, GL_LUMINANCE, c.width, 2, 0,
                                            GL_LUMINANCE, GL_UNSIGNED_BYTE, l8->getFaceLevelData(0, 0)));
        EXPECT_NE(image, gl.calls.end());
    }
}

TEST_F(GLObjectsRecordingTest, AutomaticMipmapsUploadLevelZeroThenGenerate) {
    start("");
    const boost::intrusive_ptr<ITexture> mipmapped = texture(ETT_2D, EPF_R8G8B8A8, 16, 16, true, true);
    // 16, 8, 4, 2 and 1 make five levels, although client data is given for the first only.
    ASSERT_EQ(mipmapped->getLevelCount(), 5u);
    ASSERT_TRUE(driver->setTexture(0, mipmapped.get(), ETT_2D));
    const Calls uploads = gl.callsNamed("glTexImage2D");
    // Comparing the whole list also proves that levels 1 to 4 are not uploaded.
    EXPECT_EQ(uploads, (Calls{glCall("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA,
                                     GL_UNSIGNED_BYTE, mipmapped->getFaceLevelData(0, 0))}));
    const auto upload = std::find(gl.calls.begin(), gl.calls.end(), uploads.front());
    const auto generate =
        std::find(gl.calls.begin(), gl.calls.end(), glCall("glGenerateMipmap", GL_TEXTURE_2D));
    // Must hold before the comparison below, since end() would also count as later than the
    // upload.
    ASSERT_NE(generate, gl.calls.end());
    // glGenerateMipmap derives the smaller levels from level 0, so calling it before the upload
    // would build them from undefined texels.
    EXPECT_LT(upload, generate);
    EXPECT_EQ(count("glGenerateMipmap"), 1u);
}

TEST_F(GLObjectsRecordingTest, LimitedNonPowerOfTwoRefusesCubeMapsOnly) {
    // 100 is not a power of two, so both textures below depend on this extension's limits.
    start("GL_APPLE_texture_2D_limited_npot ");
    CapturingLogger log;
    EXPECT_FALSE(driver->createTexture(
        "sky", testsupport::describeTexture(ETT_CUBE_MAP, EPF_R8G8B8A8, 100, 100, false)));
    // The refusal is reported once, with the texture's name and size, so a failed asset can be
    // found from the log.
    EXPECT_EQ(log.entries,
              (Entries{{ELL_ERROR, "creating sky: Cube Map NPOT (100x100x1) texture not supported", ""}}));
    // The same size is accepted for a 2D texture, so it is the cube map that causes the refusal,
    // not the size alone.
    EXPECT_TRUE(
        driver->createTexture("flat", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 100, 100, false)));
    // Without the extension sizes are free.
    start("");
    EXPECT_TRUE(driver->createTexture(
        "sky", testsupport::describeTexture(ETT_CUBE_MAP, EPF_R8G8B8A8, 100, 100, false)));
}

// GL calls need a current context, so a release on another thread can only queue the deletion. The
// client data stays, which is what allows the later rebuild.
TEST_F(GLObjectsRecordingTest, ATextureReleasedWithoutContextIsDeletedOnceWhenPumpedAndRebuiltAtItsNextBind) {
    start("");
    const boost::intrusive_ptr<ITexture> made = texture(ETT_2D, EPF_R8G8B8A8, 4, 4, false);
    ASSERT_TRUE(driver->setTexture(0, made.get(), ETT_2D));
    auto* glTexture = dynamic_cast<CCommonGLDriverBase::CTextureBase*>(made.get());
    // The cast result is tested first, so a wrong type fails the assertion instead of
    // dereferencing null.
    ASSERT_TRUE(glTexture && glTexture->getGLName() != 0);
    gl.calls.clear();
    std::thread loader([&] { made->unbind(0, 0); });
    loader.join();
    EXPECT_EQ(count("glDeleteTextures"), 0u);
    // The name is given up at once, although GL has not deleted it yet; otherwise a bind before
    // the pump could use a texture that is about to vanish.
    EXPECT_EQ(glTexture->getGLName(), 0u);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(count("glDeleteTextures"), 1u);
    // A second pump finds nothing, so the name is not deleted twice. GL may have handed it to
    // another texture by then.
    EXPECT_EQ(pump(), 0);
    gl.calls.clear();
    // The next bind finds no GL name, generates a new one and uploads the client data again.
    ASSERT_TRUE(driver->setTexture(0, made.get(), ETT_2D));
    EXPECT_EQ(count("glGenTextures"), 1u);
    EXPECT_EQ(count("glTexImage2D"), 1u);
    EXPECT_NE(glTexture->getGLName(), 0u);
}

// A deletion queued from another thread may run after the driver that queued it is gone.
TEST_F(GLObjectsRecordingTest, ADeletionQueuedBeforeTheDriverGoesStillRunsAfterIt) {
    // The texture outlives its driver here, and so does the queued task, which therefore must not
    // reach back into the driver.
    start("");
    const boost::intrusive_ptr<ITexture> made = texture(ETT_2D, EPF_R8G8B8A8, 4, 4, false);
    ASSERT_TRUE(driver->setTexture(0, made.get(), ETT_2D));
    std::thread loader([&] { made->unbind(0, 0); });
    loader.join();
    driver.reset();
    // Forgets whatever the driver did on its way out, so the deletion counted below can only come
    // from the queue.
    gl.calls.clear();
    // Only a lower bound: the queue may hold other tasks, but exactly one glDeleteTextures call is
    // allowed.
    EXPECT_GE(pump(), 1);
    EXPECT_EQ(count("glDeleteTextures"), 1u);
}

// Covers both ways to bind from a loader: waiting for the graphics thread, and leaving the work in
// the queue.
TEST_F(GLObjectsRecordingTest, ATextureBoundWithoutContextIsBoundOnTheGraphicsThread) {
    // Upper limit for the wait. It keeps a broken hand-over from blocking the loader forever.
    constexpr uint32_t kWaitMs = 10000;
    start("");
    const boost::intrusive_ptr<ITexture> waited = texture(ETT_2D, EPF_R8G8B8A8, 4, 4, false);
    const boost::intrusive_ptr<ITexture> queued = texture(ETT_2D, EPF_R8G8B8A8, 4, 4, false);
    // Casting a reference throws on a wrong type, so no null check is needed.
    const auto nameOf = [](const boost::intrusive_ptr<ITexture>& t) {
        return dynamic_cast<CCommonGLDriverBase::CTextureBase&>(*t).getGLName();
    };
    // Waiting, the loader goes on once the graphics thread has made and filled the GL texture.
    bool bound = true;
    // Read inside the loader directly after bind() returns. A value other than 0 shows that the
    // wait really lasted until the texture was made.
    uint32_t nameSeenByLoader = 0;
    EXPECT_EQ(onLoaderThread([&] {
                  bound = waited->bind(EBBF_WAIT, kWaitMs);
                  nameSeenByLoader = nameOf(waited);
              }),
              1);
    EXPECT_FALSE(bound); // nothing was uploaded on the loader's side
    EXPECT_NE(nameSeenByLoader, 0u);
    EXPECT_EQ(count("glGenTextures"), 1u);
    EXPECT_EQ(count("glTexImage2D"), 1u);
    // Without waiting the bind stays queued until the graphics thread runs its tasks.
    gl.calls.clear();
    // No one drains the queue while this thread is joined, so a bind that waited for the graphics
    // thread would hold up the test here.
    std::thread loader([&] { queued->bind(0, 0); });
    loader.join();
    EXPECT_EQ(nameOf(queued), 0u);
    // Not a single GL call may come from the loader, as it has no context.
    EXPECT_TRUE(gl.calls.empty());
    EXPECT_EQ(pump(), 1);
    // The pumped task both creates the GL texture and fills it, so one pump is enough to make it
    // usable.
    EXPECT_NE(nameOf(queued), 0u);
    EXPECT_EQ(count("glTexImage2D"), 1u);
}

TEST_F(GLObjectsRecordingTest, ABoundBufferReleasedWithoutContextIsDeletedOnceWhenPumped) {
    start("");
    // Sixteen bytes on the stack, lent to the buffer and not owned by it.
    uint16_t vertices[8] = {};
    boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_STATIC, sizeof(vertices), vertices, false);
    buffer->bind(0, 0);
    ASSERT_TRUE(buffer->hasGpuObject());
    // The driver remembers the bound name for each buffer type; the check below needs a value
    // other than 0 to start from.
    ASSERT_NE(driver->boundBuffers_[EBT_VERTEX], 0u);
    gl.calls.clear();
    // Drops the last reference, so the buffer is destroyed on a thread without a context.
    std::thread loader([&] { buffer.reset(); });
    loader.join();
    // The remembered binding has to be cleared with the buffer: GL may reuse a deleted name, and a
    // new buffer with that name would then look bound already and never be bound.
    EXPECT_EQ(driver->boundBuffers_[EBT_VERTEX], 0u);
    EXPECT_EQ(count("glDeleteBuffers"), 0u);
    // The deletion is a single task that needs nothing from the buffer, which no longer exists.
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(count("glDeleteBuffers"), 1u);
}

// The buffer must not keep a pointer to a driver that is gone, nor a GL name that nobody could
// delete later.
TEST_F(GLObjectsRecordingTest, ABufferHeldPastItsDriverLetsGoOfItsGLObjectWithTheDriver) {
    start("");
    uint16_t vertices[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_STATIC, sizeof(vertices), vertices, false);
    buffer->bind(0, 0);
    ASSERT_TRUE(buffer->hasGpuObject());
    gl.calls.clear();
    // The driver releases the GL objects of buffers that others still hold, on this thread and at
    // once, not through the queue.
    driver.reset();
    EXPECT_EQ(count("glDeleteBuffers"), 1u) << "deleted while the driver's GL was there";
    EXPECT_FALSE(buffer->hasGpuObject());
    EXPECT_EQ(buffer->getDriver(), nullptr);

    // What is left is client memory: nothing reaches GL any more, nor its end.
    gl.calls.clear();
    // Binding a buffer without a driver has to be harmless, since a holder may not know that the
    // driver has ended.
    buffer->bind(0, 0);
    // Even a write marked as immediate stays in client memory. It copies the first two bytes onto
    // themselves, as the buffer borrows this very array.
    buffer->subData(0, sizeof(vertices[0]), vertices, kSubDataImmediate, 0);
    // Mapping falls back to the client block itself, without staging memory.
    EXPECT_EQ(buffer->map(EBMA_WRITE, 0, sizeof(vertices), 0), buffer->getClientData());
    buffer->unmap();
    buffer.reset();
    EXPECT_TRUE(gl.calls.empty());
    // The buffer's end queues no deletion either, because its GL object went with the driver.
    EXPECT_EQ(pump(), 0);
}

// An index buffer that gets no GL storage must still draw. ES 2.0 accepts indices straight from
// client memory, so the client block takes over.
TEST_F(GLObjectsRecordingTest, ABufferWhoseStorageFailsIsDrawnFromClientMemory) {
    start("");
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        testsupport::RendererBuilder().technique("Default").pass(nullptr).build(driver.get(), "plain");
    // The draw needs a current material. It is kept in the fixture so that TearDown releases it
    // before the driver.
    material = CMaterial::allocate(renderer, "plain", 0);
    driver->setMaterial(material, nullptr);
    uint16_t indices[3] = {0, 1, 2};
    CPrimitiveStream stream;
    stream.indexBuffer = driver->createBuffer(EBT_INDEX, EBU_STATIC, sizeof(indices), indices, false);
    stream.indexCount = 3;
    stream.indexType = EIT_16BIT;
    stream.primitiveType = EPT_TRIANGLES;
    // Answers for successive error queries: the first finds nothing wrong, the second reports that
    // there was no memory for the buffer.
    gl.errors = {GL_NO_ERROR, GL_OUT_OF_MEMORY};
    stream.indexBuffer->bind(0, 0);
    // The usage changes to EBU_NONE, which keeps later draws from trying the failed allocation
    // again; the missing glBufferData call below confirms it.
    EXPECT_EQ(stream.indexBuffer->getUsage(), EBU_NONE);
    EXPECT_FALSE(stream.indexBuffer->hasGpuObject());
    // The name was already generated when the storage failed, so it has to be deleted or it would
    // leak.
    EXPECT_EQ(count("glDeleteBuffers"), 1u);
    gl.calls.clear();
    gl.clientIndices.clear();
    driver->drawImpl(nullptr, stream, nullptr);
    EXPECT_EQ(count("glBufferData"), 0u);
    // The recorder read back the three indices through the pointer given to the draw, so they came
    // from client memory and not from a buffer offset.
    EXPECT_EQ(gl.clientIndices, (std::vector<std::vector<uint32_t>>{{0, 1, 2}}));
}

// Core ES 2.0 does not include RGBA8 among its renderable formats; GL_OES_rgb8_rgba8 adds it.
TEST_F(GLObjectsRecordingTest, ATargetOverAFormatThatCannotBeDrawnIntoIsRefusedWithAHint) {
    start("");
    const boost::intrusive_ptr<ITexture> colour = texture(ETT_2D, EPF_R8G8B8A8, 16, 16, false);
    CapturingLogger log;
    EXPECT_FALSE(driver->createRenderTarget(colour, 0, 0));
    // The hint names the format to use instead, so the message alone tells how to change the
    // texture.
    EXPECT_EQ(log.entries, (Entries{{ELL_ERROR, "Texture has an unsupported render target pixel format",
                                     "R8G8B8A8 (R4G4B4A4 is suggested instead)"}}));
    start("GL_OES_rgb8_rgba8 ");
    // Uses a new texture, because the first one belongs to the driver that start() has just
    // replaced.
    EXPECT_TRUE(driver->createRenderTarget(texture(ETT_2D, EPF_R8G8B8A8, 16, 16, false), 0, 0));
}

// Building the framebuffer is left to the first push, when the context is in use; later pushes
// only bind what exists.
TEST_F(GLObjectsRecordingTest, ATargetCompilesAtItsFirstBindOnly) {
    start("GL_OES_rgb8_rgba8 ");
    // Width and height differ, so swapped values would show in the viewport.
    const boost::intrusive_ptr<ITexture> colour = texture(ETT_2D, EPF_R8G8B8A8, 16, 8, false);
    const boost::intrusive_ptr<IRenderTarget> target = driver->createRenderTarget(colour, 0, 0);
    ASSERT_TRUE(target);
    driver->pushRenderTarget(target);
    const auto* glTexture = dynamic_cast<CCommonGLDriverBase::CTextureBase*>(colour.get());
    // The colour texture has had no bind of its own, so the push must have created its GL object
    // before attaching it.
    ASSERT_NE(glTexture->getGLName(), 0u);
    EXPECT_EQ(gl.callsNamed("glFramebufferTexture2D"),
              (Calls{glCall("glFramebufferTexture2D", GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                            glTexture->getGLName(), 0)}));
    // Completeness is checked once, when the framebuffer is built, and not at each bind.
    EXPECT_EQ(count("glCheckFramebufferStatus"), 1u);
    EXPECT_EQ(gl.callsNamed("glViewport"), (Calls{glCall("glViewport", 0, 0, 16, 8)}));
    // Drawing into a texture is upside down: front faces turn.
    EXPECT_EQ(gl.callsNamed("glFrontFace"), (Calls{glCall("glFrontFace", GL_CW)}));
    EXPECT_TRUE(driver->isUpsideDown());
    driver->popRenderTarget();
    // Popping must undo the flip, or later draws to the screen would cull the wrong faces.
    EXPECT_FALSE(driver->isUpsideDown());
    // From here on only the second push is recorded.
    gl.calls.clear();
    driver->pushRenderTarget(target);
    EXPECT_EQ(count("glGenFramebuffers"), 0u);
    EXPECT_EQ(count("glFramebufferTexture2D"), 0u);
    // One bind is all that is left for a target already built.
    EXPECT_EQ(count("glBindFramebuffer"), 1u);
    driver->popRenderTarget();
}

TEST_F(GLObjectsRecordingTest, OnVersionThreeMultisampledTargetsUseTheCoreCalls) {
    // Overrides the ES 2.0 answers of SetUp. This has to happen before start(), as the driver
    // picks its multisampling calls from what it is told during initialisation.
    gl.strings[GL_VERSION] = "OpenGL ES 3.0";
    gl.strings[GL_SHADING_LANGUAGE_VERSION] = "OpenGL ES GLSL ES 3.00";
    gl.integers[GL_MAX_SAMPLES] = {4};
    start("GL_OES_rgb8_rgba8 ");
    const boost::intrusive_ptr<ITexture> colour = texture(ETT_2D, EPF_R8G8B8A8, 16, 16, false);
    // The request of 2 reaches GL as 4 samples, which equals the GL_MAX_SAMPLES given above.
    const boost::intrusive_ptr<IRenderTarget> target = driver->createRenderTarget(colour, 0, 2);
    ASSERT_TRUE(target);
    driver->pushRenderTarget(target);
    EXPECT_EQ(gl.callsNamed("glRenderbufferStorageMultisample"),
              (Calls{glCall("glRenderbufferStorageMultisample", GL_RENDERBUFFER, 4, GL_RGBA8_OES, 16, 16)}));
    gl.calls.clear();
    // A multisampled renderbuffer cannot be sampled as a texture, so popping resolves it into the
    // colour texture.
    driver->popRenderTarget();
    // Source and destination rectangles are equal, as ES 3.0 demands when a multisampled
    // framebuffer is resolved.
    EXPECT_EQ(gl.callsNamed("glBlitFramebuffer"), (Calls{glCall("glBlitFramebuffer", 0, 0, 16, 16, 0, 0, 16,
                                                                16, GL_COLOR_BUFFER_BIT, GL_NEAREST)}));
    // After the resolve the samples are no longer needed; invalidating them spares tiled GPUs from
    // writing them to memory.
    EXPECT_EQ(count("glInvalidateFramebuffer"), 1u);
    EXPECT_EQ(count("glResolveMultisampleFramebufferAPPLE"), 0u);
}

// Without client data there is nowhere to keep the bytes for a later bind, so the loader hands
// them to the graphics thread and waits until they are sent.
TEST_F(GLObjectsRecordingTest, AnImmediateWriteWithoutContextReachesGLThroughTheGraphicsThread) {
    start("");
    const boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_STATIC, 16, nullptr, false);
    buffer->bind(0, 0);
    ASSERT_TRUE(buffer->hasGpuObject());
    ASSERT_EQ(buffer->getClientData(), nullptr);
    gl.calls.clear();
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // Exactly one task runs before the loader finishes, so subData() returns only after its write
    // is done.
    EXPECT_EQ(onLoaderThread([&] { buffer->subData(4, sizeof(bytes), bytes, 0, 0); }), 1);
    // GL gets the caller's own pointer, without a copy. That works only because the caller is held
    // until the call has been made.
    EXPECT_EQ(gl.callsNamed("glBufferSubData"),
              (Calls{glCall("glBufferSubData", GL_ARRAY_BUFFER, 4, 4, bytes)}));
    // Nothing is left over for the next bind, which has no client copy to send.
    gl.calls.clear();
    // The write must not also be marked as pending, since a bind would then try to send it from
    // client data that does not exist.
    buffer->bind(0, 0);
    EXPECT_EQ(count("glBufferSubData"), 0u);
}

TEST_F(GLObjectsRecordingTest, ADeferredCopiedWriteOutlivesTheCallersBlock) {
    start("");
    const boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_STATIC, 16, nullptr, false);
    buffer->bind(0, 0);
    gl.calls.clear();
    std::thread loader([&] {
        // On the heap and deleted right after the call, so the task can use only its own copy;
        // without ESDT_COPY_DATA it would read freed memory.
        auto* bytes = new uint8_t[4]{9, 9, 9, 9};
        buffer->subData(0, 4, bytes, ESDT_DEFERRED | ESDT_COPY_DATA, 0);
        delete[] bytes;
    });
    // The queue is not drained during the join, so a deferred write may not wait for the graphics
    // thread.
    loader.join();
    EXPECT_EQ(count("glBufferSubData"), 0u);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(count("glBufferSubData"), 1u);
}

// With client data present, a write changes that block and notes the range; GL sees nothing until
// the next bind. Ranges lying close together are merged to save calls.
TEST_F(GLObjectsRecordingTest, DeferredWritesAreSentAsTheirRangesAtTheNextBind) {
    start("");
    uint8_t bytes[256] = {};
    const boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_DYNAMIC, sizeof(bytes), bytes, false);
    buffer->bind(0, 0);
    gl.calls.clear();
    const uint8_t value[8] = {};
    // Covers bytes 0 to 7. The next write starts at 20, leaving a gap of 12 bytes, and the merged
    // range runs from 0 to 28, gap included.
    buffer->subData(0, 8, value, 0, 0);
    buffer->subData(20, 8, value, 0, 0); // within the gap of the first: one range
    // 172 bytes beyond the end of the merged range, too far to join it, so it is sent by a call of
    // its own.
    buffer->subData(200, 8, value, 0, 0);
    EXPECT_EQ(count("glBufferSubData"), 0u);
    buffer->bind(0, 0);
    // The pointers lie in the lent array at the same offsets as in the GL buffer, so the gap too
    // is sent with valid bytes.
    EXPECT_EQ(gl.callsNamed("glBufferSubData"),
              (Calls{glCall("glBufferSubData", GL_ARRAY_BUFFER, 0, 28, bytes),
                     glCall("glBufferSubData", GL_ARRAY_BUFFER, 200, 8, bytes + 200)}));
}

// ES 2.0 has no call to read a buffer back, so a clone can only be made from client data.
TEST_F(GLObjectsRecordingTest, ABufferWithoutClientDataIsNotCloned) {
    start("");
    const boost::intrusive_ptr<IBuffer> gpuOnly =
        driver->createBuffer(EBT_INDEX, EBU_STATIC, 12, nullptr, false);
    // Creates the GL object first, so the refusal concerns a buffer that does have content, but
    // only on the GPU.
    gpuOnly->bind(0, 0);
    CapturingLogger log;
    EXPECT_FALSE(gpuOnly->clone());
    EXPECT_EQ(log.entries,
              (Entries{{ELL_ERROR,
                        "cannot clone a buffer without client data: its GPU content cannot be read", ""}}));
    // With client data: an owned block is copied, a borrowed one shared.
    uint8_t borrowed[12] = {7};
    const boost::intrusive_ptr<IBuffer> sharing =
        driver->createBuffer(EBT_INDEX, EBU_STATIC, 12, borrowed, false);
    // The lender keeps ownership of a borrowed block, so two buffers may point to it without
    // either freeing it.
    EXPECT_EQ(sharing->clone()->getClientData(), borrowed);
    // An owned block is freed by its buffer. If the clone shared it, the block would be freed
    // twice, hence the copy.
    const boost::intrusive_ptr<IBuffer> owning =
        driver->createBuffer(EBT_INDEX, EBU_STATIC, 12, new uint8_t[12]{7}, true);
    const boost::intrusive_ptr<IBuffer> copy = owning->clone();
    EXPECT_NE(copy->getClientData(), owning->getClientData());
    // Shows that the content was copied, not merely that a new block was allocated.
    EXPECT_EQ(static_cast<uint8_t*>(copy->getClientData())[0], 7);
}

TEST_F(GLObjectsRecordingTest, WithoutGLMappingAWritingMapIsStagedAndSentAtUnmap) {
    start("");
    const boost::intrusive_ptr<IBuffer> gpuOnly =
        driver->createBuffer(EBT_INDEX, EBU_STATIC, 64, nullptr, false);
    gpuOnly->bind(0, 0);
    // A reading map cannot be served: there is neither client data nor a way to fetch the bytes
    // from GL, so null is the answer callers must expect.
    EXPECT_EQ(gpuOnly->map(EBMA_READ, 0, 64, 0), nullptr);
    gl.calls.clear();
    // The map gets temporary memory for its 8 bytes; the offset 16 is kept for the upload at
    // unmap().
    void* staged = gpuOnly->map(EBMA_WRITE, 16, 8, 0);
    ASSERT_NE(staged, nullptr);
    gpuOnly->unmap();
    // Only the mapped range is sent, to its place in the buffer. The staged pointer is compared as
    // a value and not read, as the block may be gone after unmap().
    EXPECT_EQ(gl.callsNamed("glBufferSubData"),
              (Calls{glCall("glBufferSubData", GL_ELEMENT_ARRAY_BUFFER, 16, 8, staged)}));
}

TEST_F(GLObjectsRecordingTest, MappingATextureWhoseDataIsGoneAndCannotBeReloaded) {
    start("");
    const boost::intrusive_ptr<ITexture> made = texture(ETT_2D, EPF_R8G8B8A8, 4, 4, false);
    // Uploads the texels and then drops the client block, which leaves the GPU with the only copy.
    ASSERT_TRUE(made->bind(ETBF_RELEASE_CLIENT_DATA, 0));
    ASSERT_EQ(made->getData(), nullptr);
    // A reloadable texture could get its texels back from its source, which would change what the
    // maps below return.
    ASSERT_FALSE(made->isReloadable());
    CapturingLogger log;
    // Nothing to read: the texels exist only on the GPU.
    EXPECT_EQ(made->map(ETA_READ, 0, 0), nullptr);
    EXPECT_TRUE(log.entries.empty());
    // A writing map needs memory but not the old content, so a new block is allocated where the
    // reading map gave up.
    auto* written = static_cast<uint8_t*>(made->map(ETA_WRITE, 0, 0));
    ASSERT_NE(written, nullptr);
    // The block starts out as zeros, not as the earlier texels. A caller who writes only part of
    // it replaces the rest of the level with zeros.
    EXPECT_TRUE(std::all_of(written, written + made->getLevelSize(0), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(log.entries, (Entries{{ELL_WARNING, "CTexture::mapImpl", "reallocating client data"}}));
    written[0] = 0xAB;
    made->unmap();
    // unmap() sends nothing itself; it marks the level, and the next bind uploads it.
    EXPECT_TRUE(made->isLevelDirty(0, 0));
    gl.calls.clear();
    ASSERT_TRUE(driver->setTexture(0, made.get(), ETT_2D));
    // The GL texture still has its storage, so the level is replaced in place, whole, even though
    // a single byte was written.
    EXPECT_EQ(gl.callsNamed("glTexSubImage2D"),
              (Calls{glCall("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE,
                            made->getFaceLevelData(0, 0))}));
}

TEST_F(GLObjectsRecordingTest, ChangedSamplingValuesAloneAreSentWithoutAnUpload) {
    start("");
    const boost::intrusive_ptr<ITexture> made = texture(ETT_2D, EPF_R8G8B8A8, 4, 4, false);
    ASSERT_TRUE(driver->setTexture(0, made.get(), ETT_2D));
    // The first bind has sent the texels and all sampling values; clearing here leaves only what
    // the change causes.
    gl.calls.clear();
    // Only records the new value. GL gets it at the next bind, when the texture is current on its
    // unit.
    made->setMagFilter(ETFT_NEAREST);
    ASSERT_TRUE(driver->setTexture(0, made.get(), ETT_2D));
    // One parameter and nothing else: unchanged filters and wrap modes are not sent again, and no
    // texel upload is triggered.
    EXPECT_EQ(gl.stateCalls(),
              (Calls{glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)}));
}

} // namespace
