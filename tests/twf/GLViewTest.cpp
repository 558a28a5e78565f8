#include "platform/display/GlCalls.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/ScriptedDisplayScope.h"
#include "twf/shell/AppDelegate.h"
#include "twf/text/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kLeafGreen[3] = {40, 200, 90};

// Clears the bound framebuffer of the current context to the colour.
void clearTo(const int (&rgb)[3]) {
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

class GLViewTest : public ::testing::Test {
protected:
    // A shell whose main view is made with the settings as adjusted; the log of making it is kept.
    twf::AppDelegate& makeShell(const std::function<void(twf::CreationSettings&)>& adjust) {
        shell_ = std::make_unique<twf::AppDelegate>(nullptr, std::vector<std::string>{});
        shell_->didFinishLaunching();
        adjust(settings_);
        ::testing::internal::CaptureStderr();
        shell_->initView(&settings_, &info_);
        log_ = ::testing::internal::GetCapturedStderr();
        return *shell_;
    }

    // Prepares the main screen, clears it, presents it and reads back the centre of what it shows.
    std::vector<int> clearPresentAndReadCentre(const int (&rgb)[3]) {
        twf::GenericGLView& view = *shell_->mainView();
        if (!twf::AppDelegate::Prepare(0)) return {};
        clearTo(rgb);
        twf::AppDelegate::Present(0);
        const platform::GlCallTable& gl = platform::glCallTable(view.context()->api);
        gl.bindFramebuffer(GL_FRAMEBUFFER, view.shownFramebuffer());
        std::vector<uint8_t> rgba;
        if (!platform::display().readPixels(view.backingWidth(), view.backingHeight(), rgba)) return {};
        const size_t centre =
            (static_cast<size_t>(view.backingHeight() / 2) * view.backingWidth() + view.backingWidth() / 2) *
            4;
        return {rgba[centre], rgba[centre + 1], rgba[centre + 2]};
    }

    testsupport::AppEnvironment environment_;
    testsupport::ScriptedDisplayScope display_;
    twf::CreationSettings settings_;
    twf::PlatformInfo info_;
    std::unique_ptr<twf::AppDelegate> shell_;
    std::string log_;
};

TEST_F(GLViewTest, WithOpenGLES2RefusedTheES11ViewClearsAndReadsBack) {
    display_.display().refuseES2 = true;
    twf::AppDelegate& shell = makeShell([](twf::CreationSettings&) {});
    ASSERT_NE(shell.context(), nullptr);
    ASSERT_EQ(shell.context()->api, platform::GlApi::ES1);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("ES-CM 1.1"),
              std::string::npos);
    EXPECT_NE(shell.mainView()->viewFramebuffer(), 0u) << log_;
    EXPECT_EQ(clearPresentAndReadCentre(kLeafGreen), (std::vector<int>{40, 200, 90}));
}

TEST_F(GLViewTest, StencilWithA16BitDepthFallsBackToAPackedBufferAndSaysSo) {
    testsupport::LogCapture log;
    twf::AppDelegate& shell = makeShell([](twf::CreationSettings& settings) {
        settings.stencil = true;
        settings.depthBits = 16;
    });
    EXPECT_NE(shell.mainView()->viewFramebuffer(), 0u) << log_;
    EXPECT_TRUE(shell.mainView()->plan().packedDepthStencil);
    std::string console;
    for (const std::string& text : log.textsOf(twf::kConsole))
        console += text;
    EXPECT_NE(console.find("using a packed 24/8 depth-stencil buffer"), std::string::npos) << console;
    EXPECT_EQ(clearPresentAndReadCentre(kLeafGreen), (std::vector<int>{40, 200, 90}));
}

// One buffer attached to the bound framebuffer, as GL reports it.
struct Attachment {
    GLint type = GL_NONE;
    GLint name = 0;
    GLint format = 0;
    GLint samples = 0;
};

Attachment queryAttachment(const platform::GlCallTable& gl, GLenum point) {
    Attachment found;
    gl.getFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                           &found.type);
    if (found.type != GL_RENDERBUFFER) return found;
    gl.getFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                           &found.name);
    gl.bindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(found.name));
    gl.getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &found.format);
    gl.getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &found.samples);
    return found;
}

constexpr int32_t kDeviceMaximum = INT32_MAX; // no cap: the context's own maximum

struct FramebufferCase {
    int32_t msaa;
    int32_t maxSamples;
    uint8_t depthBits;
    bool stencil;
    bool packed;
};

std::string describe(const FramebufferCase& c) {
    return "msaa " + std::to_string(c.msaa) + ", max " +
           (c.maxSamples == kDeviceMaximum ? std::string("device") : std::to_string(c.maxSamples)) +
           ", depth " + std::to_string(c.depthBits) + (c.stencil ? ", stencil" : "") +
           (c.packed ? ", packed" : "");
}

// Samples by msaa setting and maximum: 1 asks for two, any other non-zero value for four, never more than
// the maximum; none gives the single-sample path.
int32_t expectedSamples(int32_t msaa, int32_t maxSamples, int32_t deviceMaximum) {
    struct Row {
        int32_t msaa, maxSamples, samples;
    };
    const Row rows[] = {{0, 0, 0}, {0, 2, 0}, {0, kDeviceMaximum, 0},
                        {1, 0, 0}, {1, 2, 2}, {1, kDeviceMaximum, 2},
                        {3, 0, 0}, {3, 2, 2}, {3, kDeviceMaximum, 4}};
    for (const Row& row : rows)
        if (row.msaa == msaa && row.maxSamples == maxSamples) return std::min(row.samples, deviceMaximum);
    return -1;
}

// Depth and stencil by request and by what the context offers (every case offers 24-bit depth and 8-bit
// stencil): a packed 24/8 buffer only for 24 bits with stencil where packed buffers exist.
struct DepthRow {
    uint8_t depthBits;
    bool stencil, packed;
    GLenum depthFormat;
    bool packedDepthStencil, separateStencil;
};
const DepthRow kDepthRows[] = {
    {16, false, false, GL_DEPTH_COMPONENT16, false, false},
    {16, false, true, GL_DEPTH_COMPONENT16, false, false},
    {16, true, false, GL_DEPTH_COMPONENT16, false, true},
    {16, true, true, GL_DEPTH_COMPONENT16, false, true},
    {24, false, false, GL_DEPTH_COMPONENT24, false, false},
    {24, false, true, GL_DEPTH_COMPONENT24, false, false},
    {24, true, false, GL_DEPTH_COMPONENT24, false, true},
    {24, true, true, GL_DEPTH24_STENCIL8, true, false},
};

class FramebufferCasesTest : public GLViewTest {
protected:
    void SetUp() override {
        context_ = display_.display().createContext(platform::GlApi::ES2, nullptr);
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(platform::display().makeCurrent(context_));
        ASSERT_TRUE(platform::display().showWindow(0, kWidth, kHeight));
        glGetIntegerv(GL_MAX_SAMPLES, &deviceMaximum_);
    }
    void TearDown() override { display_.display().destroyContext(context_); }

    static constexpr int kWidth = 32;
    static constexpr int kHeight = 48;
    platform::GlContext* context_ = nullptr;
    GLint deviceMaximum_ = 0;
};

TEST_F(FramebufferCasesTest, EachCaseIsPlannedAttachedAndShowsTheClearColour) {
    const platform::GlCallTable& gl = platform::glCallTable(platform::GlApi::ES2);
    ASSERT_GE(deviceMaximum_, 4);
    for (int32_t msaa : {0, 1, 3})
        for (int32_t maxSamples : {0, 2, kDeviceMaximum})
            for (const DepthRow& depth : kDepthRows) {
                const FramebufferCase c{msaa, maxSamples, depth.depthBits, depth.stencil, depth.packed};
                SCOPED_TRACE(describe(c));
                twf::CreationSettings settings;
                settings.msaa = c.msaa;
                settings.depthBits = c.depthBits;
                settings.stencil = c.stencil;
                twf::GenericGLView view;
                view.setCreationSettings(&settings);
                view.setContext(context_);
                view.setSupportLimits(twf::FramebufferSupport{c.maxSamples, true, c.packed, true});

                ::testing::internal::CaptureStderr();
                const bool made = view.initWithFrame(kWidth, kHeight);
                const std::string log = ::testing::internal::GetCapturedStderr();

                twf::FramebufferRequest request;
                request.activateMSAA = view.activateMSAA();
                request.desiredMSAA = view.desiredMSAA();
                request.depthBits = view.requestedDepthBits();
                request.stencilBits = view.requestedStencilBits();
                const twf::FramebufferPlan plan = twf::planFramebuffer(request, view.support());
                const int32_t samples = expectedSamples(c.msaa, c.maxSamples, deviceMaximum_);
                EXPECT_EQ(plan.samples, samples);
                EXPECT_EQ(plan.colorFormat, static_cast<uint32_t>(GL_RGBA8));
                EXPECT_EQ(plan.depthFormat, depth.depthFormat);
                EXPECT_EQ(plan.packedDepthStencil, depth.packedDepthStencil);
                EXPECT_EQ(plan.separateStencil, depth.separateStencil);

                // This driver takes depth and stencil only together in one buffer: a separate stencil
                // buffer becomes a packed one where the context has them, else the view fails and says so.
                if (depth.separateStencil && !c.packed) {
                    EXPECT_FALSE(made);
                    EXPECT_EQ(view.viewFramebuffer(), 0u);
                    EXPECT_NE(log.find("error: "), std::string::npos) << log;
                    continue;
                }
                ASSERT_TRUE(made) << log;
                const bool packed = depth.packedDepthStencil || depth.separateStencil;
                EXPECT_EQ(view.plan().packedDepthStencil, packed);

                gl.bindFramebuffer(GL_FRAMEBUFFER, view.viewFramebuffer());
                const Attachment colour = queryAttachment(gl, GL_COLOR_ATTACHMENT0);
                EXPECT_EQ(colour.type, GL_RENDERBUFFER);
                EXPECT_EQ(colour.format, GL_RGBA8);
                EXPECT_GE(colour.samples, samples);
                const Attachment depthBuffer = queryAttachment(gl, GL_DEPTH_ATTACHMENT);
                EXPECT_EQ(depthBuffer.type, GL_RENDERBUFFER);
                EXPECT_EQ(depthBuffer.format,
                          packed ? GL_DEPTH24_STENCIL8 : static_cast<GLint>(depth.depthFormat));
                EXPECT_GE(depthBuffer.samples, samples);
                const Attachment stencil = queryAttachment(gl, GL_STENCIL_ATTACHMENT);
                EXPECT_EQ(stencil.type, packed ? GL_RENDERBUFFER : GL_NONE);
                if (packed) {
                    EXPECT_EQ(stencil.name, depthBuffer.name) << "one buffer attached twice";
                }
                EXPECT_EQ(view.shownFramebuffer() != view.viewFramebuffer(), samples > 0) << "resolve step";

                view.bind();
                clearTo(kLeafGreen);
                view.flush();
                gl.bindFramebuffer(GL_FRAMEBUFFER, view.shownFramebuffer());
                if (samples > 0) {
                    EXPECT_EQ(queryAttachment(gl, GL_COLOR_ATTACHMENT0).samples, 0);
                }
                std::vector<uint8_t> rgba;
                ASSERT_TRUE(platform::display().readPixels(kWidth, kHeight, rgba));
                const size_t centre = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
                EXPECT_EQ((std::vector<int>{rgba[centre], rgba[centre + 1], rgba[centre + 2]}),
                          (std::vector<int>{40, 200, 90}));
            }
}

} // namespace
