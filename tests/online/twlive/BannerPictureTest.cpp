/*
 * Draws platform views into an offscreen framebuffer and checks the colours of single pixels.
 * Views are added to the fixture's window, Frame draws it and returns the pixels, and At reads a
 * point with y counted from the top. Points that no view covers are grey 128, which plays the part
 * of the game's picture. The last test reads the framebuffer itself, since it is about the GL
 * state that drawing leaves behind.
 */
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
        // A fatal failure in SetUp makes gtest skip the test body, so a machine without a usable
        // context reports this line and not a row of wrong pixels.
        ASSERT_TRUE(pixels_.ready());
    }
    std::vector<uint8_t> Frame() { return pixels_.Frame(window_); }
    void Draw() { pixels_.Draw(window_); }
    std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y) const {
        return pixels_.At(pixels, x, y);
    }

    platform::Window window_{platform::Rect{0, 0, kWidth, kHeight}};

private:
    // As large as the window, so that one point of a view is one pixel.
    ViewPixels pixels_{kWidth, kHeight};
};

TEST_F(BannerPictureTest, AtOneSecondTheBannerShowsItsIconAndHeaderOverTheGame) {
    // The pictures' addresses lead back to the same server, so both have to be fetched before the
    // banner can show them.
    server().Route("", "/scripts/checklogin.php*",
                   testsupport::HttpReply::With(200, "Icon: " + server().Url("/icon.png") + "\nHeader: " +
                                                         server().Url("/header.png") + "\nMessage: Hi\n"));
    PortalGame game;
    game.overlay = &window_;
    game.orientation = 1;
    WelcomeBackView* banner = WelcomeBackView::sharedSingleton();
    banner->showWelcomeBack(game);
    // The pictures come by requests of their own, so the wait covers both; bannerView is tested
    // for null before its image is read.
    ASSERT_TRUE(RunUntil([&] {
        return banner->bannerView() && !banner->bannerView()->image().empty() &&
               !banner->iconView()->image().empty();
    }));
    RunFor(1.0);
    // The header is read at x 318, two points from the right edge, so a banner that is too narrow
    // fails. The point at y 80 lies below the banner.
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 25, 30), (std::vector<int>{200, 30, 40}));    // the icon
    EXPECT_EQ(At(pixels, 318, 30), (std::vector<int>{20, 40, 180}));   // the header
    EXPECT_EQ(At(pixels, 160, 80), (std::vector<int>{128, 128, 128})); // the game below
}

TEST_F(BannerPictureTest, ATurnedViewIsDrawnTurned) {
    platform::View bar;
    bar.setBackgroundColour({1, 0, 0, 1});
    // The values are centre, width, height and angle. The quarter turn swaps the sides, so the bar
    // covers x 90 to 110 and y 150 to 250.
    bar.setGeometry({{100, 200}, 100, 20, M_PI / 2}); // 20 wide, 100 high on screen
    window_.addSubview(&bar);
    const std::vector<uint8_t> pixels = Frame();
    // Each point settles one side of the question: unturned, the bar would cover x 50 to 150 and y
    // 190 to 210, missing the first point and hitting the second.
    EXPECT_EQ(At(pixels, 100, 160), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(At(pixels, 140, 200), (std::vector<int>{128, 128, 128}));
}

// A label draws its text in the system font and its colour inside its bounds; around the letters
// the picture below shows through.
TEST_F(BannerPictureTest, ALabelShowsItsLettersInItsColour) {
    platform::Label label;
    label.setFrame(platform::Rect{20, 100, 200, 60});
    label.setText("WWW");
    label.setFontSize(40);
    label.setCentred(true);
    label.setTextColour(platform::Colour{0, 1, 0, 1});
    window_.addSubview(&label);
    const std::vector<uint8_t> pixels = Frame();
    // Counts pure green alone; pixels at a letter's edge that are blended with the grey fall into
    // neither number.
    int green = 0, elsewhere = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::vector<int> at = At(pixels, x, y);
            const bool inside = x >= 20 && x < 220 && y >= 100 && y < 160;
            if (at == std::vector<int>{0, 255, 0}) (inside ? green : elsewhere) += 1;
        }
    // Three capital W of 40 points cover a good share of a 120 by 30 block.
    EXPECT_GT(green, 600);
    // No letter may reach beyond the label's frame.
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(At(pixels, 25, 105), (std::vector<int>{128, 128, 128})) << "the label's corner";
}

// Whoever draws next finds the GL state it left: the overlay draws between two of the engine's frames,
// and the engine keeps its own record of that state.
TEST_F(BannerPictureTest, DrawingLeavesTheGLStateAsItFoundIt) {
    platform::View bar;
    bar.setBackgroundColour({1, 0, 0, 1});
    bar.setFrame(platform::Rect{0, 0, 100, 100});
    window_.addSubview(&bar);
    GLuint buffer = 0, texture = 0;
    glGenBuffers(1, &buffer);
    glGenTextures(1, &texture);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    // With a buffer bound, the last argument is a byte offset into it, not an address. Size 3,
    // stride 12 and offset 8 all differ from GL's defaults, so drawing that merely resets the
    // attribute fails below.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture stays bound to unit 0 while unit 2 becomes active, so drawing has to bring back
    // both the binding and the active unit.
    glActiveTexture(GL_TEXTURE2);
    // From here on come settings that would spoil a picture drawn under them, such as a viewport
    // of 30 by 40 and a mask without green.
    glViewport(1, 2, 30, 40);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    Draw();
    // program starts at -1, so the 0 expected below must have come from GL.
    GLint viewport[4] = {}, arrayBuffer = 0, attributeBuffer = 0, size = 0, stride = 0, enabled = 0,
          active = 0, bound = 0, source = 0, alignment = 0, program = -1;
    void* offset = nullptr;
    GLboolean mask[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attributeBuffer);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    // Read before unit 0 is selected for the texture query, which changes this very value.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 30, 40}));
    EXPECT_EQ(arrayBuffer, GLint(buffer));
    EXPECT_EQ(attributeBuffer, GLint(buffer));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(offset, reinterpret_cast<void*>(8));
    EXPECT_EQ(active, GL_TEXTURE2);
    EXPECT_EQ(bound, GLint(texture));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // Blending was never switched on here, so it must be off again even if the drawing used it.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(source, GL_ONE);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(program, 0);
    // Index 1 is green, the one channel that was masked.
    EXPECT_EQ(mask[1], GL_FALSE);
    // And what it drew is there, in spite of the state it found.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // glReadPixels counts rows from the bottom, so row kHeight - 50 is 50 down from the top,
    // inside the 100 by 100 bar.
    EXPECT_EQ(At(pixels, 50, kHeight - 50), (std::vector<int>{255, 0, 0}));
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

} // namespace
} // namespace portaltest
