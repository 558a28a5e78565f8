#include "PortalFixture.h"
#include "platform/display/Display.h"
#include "platform/ui/ViewKinds.h"
#include "platform/ui/ViewRenderer.h"

#include <GLES2/gl2.h>

namespace portaltest {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 480;

// A headless ES 2 framebuffer of the phone's points, cleared to a grey.
class BannerPictureTest : public PortalTest {
protected:
    void SetUp() override {
        PortalTest::SetUp();
        display_ = platform::createHeadlessDisplay(kWidth, kHeight);
        ASSERT_TRUE(display_);
        context_ = display_->createContext(platform::GlApi::ES2, nullptr);
        ASSERT_TRUE(context_ && display_->makeCurrent(context_));
        ASSERT_TRUE(display_->showWindow(0, kWidth, kHeight));
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        int width = 0, height = 0;
        ASSERT_TRUE(display_->allocateDrawableStorage(0, width, height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    }
    void TearDown() override {
        renderer_.reset();
        if (context_) {
            glDeleteRenderbuffers(1, &colour_);
            glDeleteFramebuffers(1, &framebuffer_);
            display_->destroyContext(context_);
        }
        display_.reset();
        PortalTest::TearDown();
    }
    // One frame: the clear colour, then the overlay.
    std::vector<uint8_t> Frame() {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!renderer_) renderer_ = std::make_unique<platform::ViewRenderer>();
        renderer_->draw(window_, kWidth, kHeight);
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(display_->readPixels(kWidth, kHeight, pixels));
        return pixels;
    }
    static std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t at = (size_t(y) * kWidth + size_t(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    platform::Window window_{platform::Rect{0, 0, kWidth, kHeight}};

private:
    std::unique_ptr<platform::Display> display_;
    platform::GlContext* context_ = nullptr;
    GLuint framebuffer_ = 0, colour_ = 0;
    std::unique_ptr<platform::ViewRenderer> renderer_;
};

TEST_F(BannerPictureTest, AtOneSecondTheBannerShowsItsIconAndHeaderOverTheGame) {
    server().Route("", "/scripts/checklogin.php*",
                   testsupport::HttpReply::With(200, "Icon: " + server().Url("/icon.png") + "\nHeader: " +
                                                         server().Url("/header.png") + "\nMessage: Hi\n"));
    PortalGame game;
    game.overlay = &window_;
    game.orientation = 1;
    WelcomeBackView* banner = WelcomeBackView::sharedSingleton();
    banner->showWelcomeBack(game);
    ASSERT_TRUE(RunUntil([&] {
        return banner->bannerView() && !banner->bannerView()->image().empty() &&
               !banner->iconView()->image().empty();
    }));
    RunFor(1.0);
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 25, 30), (std::vector<int>{200, 30, 40}));    // the icon
    EXPECT_EQ(At(pixels, 318, 30), (std::vector<int>{20, 40, 180}));   // the header
    EXPECT_EQ(At(pixels, 160, 80), (std::vector<int>{128, 128, 128})); // the game below
}

TEST_F(BannerPictureTest, ATurnedViewIsDrawnTurned) {
    platform::View bar;
    bar.setBackgroundColour({1, 0, 0, 1});
    bar.setGeometry({{100, 200}, 100, 20, M_PI / 2}); // 20 wide, 100 high on screen
    window_.addSubview(&bar);
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 100, 160), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(At(pixels, 140, 200), (std::vector<int>{128, 128, 128}));
}

} // namespace
} // namespace portaltest
