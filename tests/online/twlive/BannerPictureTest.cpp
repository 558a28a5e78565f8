#include "PortalFixture.h"
#include "ViewPixels.h"
#include "platform/ui/ViewKinds.h"

namespace portaltest {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 480;

// The phone's points on a headless ES 2 framebuffer.
class BannerPictureTest : public PortalTest {
protected:
    void SetUp() override {
        PortalTest::SetUp();
        ASSERT_TRUE(pixels_.ready());
    }
    std::vector<uint8_t> Frame() { return pixels_.Frame(window_); }
    std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y) const {
        return pixels_.At(pixels, x, y);
    }

    platform::Window window_{platform::Rect{0, 0, kWidth, kHeight}};

private:
    ViewPixels pixels_{kWidth, kHeight};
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
