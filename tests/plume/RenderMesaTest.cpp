/*
 * Draws frames through the render handler on a 64 x 64 screen and checks mainly the pixels read
 * back, from plain fills and bitmaps to effects, masks and gradients. The base fixture starts the
 * screen in SetUp(); the later fixtures extend it with mask helpers and then with fill styles
 * parsed from SWF bytes. A typical test begins a frame, sets a fill, submits geometry, calls
 * endDisplay() and then reads the screen. Fill style, blend mode and masks stay set in the handler
 * from one draw to the next, so the order of calls within a frame matters.
 */
#include "PlumeScreen.h"

#include "lumora/EngineEnvironment.h"

#include "plume/base/Color.h"
#include "plume/base/File.h"
#include "plume/base/Image.h"
#include "plume/base/Rect.h"
#include "plume/base/Stream.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/render/Effect.h"
#include "plume/render/FillStyle.h"
#include "plume/render/MeshSet.h"
#include "support/LogCapture.h"
#include "support/PlumeRecordingHost.h"
#include "support/TriangleFan.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using plume::Color;
using plume::FillStyle;
using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kRenderMesaSize = 64;
// Matches the colour SetUp() starts the screen with. It differs from the colours the tests draw,
// so a pixel left undrawn can be told from a drawn one.
const Pixel kClear{10, 20, 200};

class RenderMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A failed ASSERT in SetUp() makes gtest skip the test body, so no test draws on a screen
        // that did not start.
        ASSERT_TRUE(
            screen_->start(kRenderMesaSize, kRenderMesaSize, lumora::video::SColor(10, 20, 200, 255)));
    }
    void TearDown() override {
        screen_.reset();
        EngineTest::TearDown();
    }
    plume::render_handler_lumora& handler() { return screen_->handler(); }
    void beginFrame() { screen_->beginFrame(); }
    std::vector<Pixel> read() const { return screen_->read(); }
    Pixel at(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const {
        return screen_->at(pixels, x, y);
    }
    void square(float left, float top, float right, float bottom) {
        // Strip order: the top pair of corners, then the bottom pair. The arguments come as left,
        // top, right, bottom, unlike the plume::Rect values below, which list left, right, top,
        // bottom.
        const float corners[8] = {left, top, right, top, left, bottom, right, bottom};
        handler().drawMeshStrip(corners, 4);
    }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
};

TEST_F(RenderMesaTest, ARedSquareIsRedInsideAndTheClearColourOutside) {
    testsupport::LogCapture log;
    beginFrame();
    handler().fillStyleColor(0, Color{255, 0, 0, 255});
    square(16, 16, 48, 48);
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), Pixel{255, 0, 0}, 1));
    EXPECT_TRUE(testsupport::near(at(pixels, 17, 17), Pixel{255, 0, 0}, 1));
    EXPECT_TRUE(testsupport::near(at(pixels, 8, 32), kClear, 1));
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 56), kClear, 1));
    for (const auto& line : log.lines())
        EXPECT_NE(line.severity, twf::LogSeverity::Error) << line.text;
}

// A line drawn before anything else in a fresh context sets up what it draws with itself.
TEST_F(RenderMesaTest, ALineDrawnFirstKeepsItsColour) {
    beginFrame();
    handler().lineStyleColor(Color{255, 255, 255, 255});
    handler().lineStyleWidth(1);
    // y = 32.5 is the centre of pixel row 32, so a line of width 1 covers that row; at a whole
    // number it would lie between two rows.
    const float across[4] = {0, 32.5f, 64, 32.5f};
    handler().drawLineStrip(across, 2);
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), Pixel{255, 255, 255}, 1));
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 16), kClear, 1));
}

TEST_F(RenderMesaTest, TwoSquaresOfOneColourAreOneBatchAndBothShow) {
    beginFrame();
    handler().fillStyleColor(0, Color{0, 255, 0, 255});
    square(0, 0, 16, 16);
    square(48, 48, 64, 64);
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(testsupport::near(at(pixels, 8, 8), Pixel{0, 255, 0}, 1));
    EXPECT_TRUE(testsupport::near(at(pixels, 56, 56), Pixel{0, 255, 0}, 1));
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), kClear, 1)) << "the degenerate join draws nothing";
}

TEST_F(RenderMesaTest, ABitmapShowsItsTexelsTheRightWayUp) {
    plume::ImageRGBA image(2, 2);
    image.setPixel(0, 0, 255, 0, 0, 255);
    image.setPixel(1, 0, 0, 255, 0, 255);
    image.setPixel(0, 1, 0, 0, 255, 255);
    image.setPixel(1, 1, 255, 255, 255, 255);
    plume::smart_ptr<plume::BitmapInfo> bitmap(plume::createRGBABitmapInfo(&image));
    bitmap->setMinFilter(plume::BitmapInfo::FILTER_NEAREST);
    bitmap->setMagFilter(plume::BitmapInfo::FILTER_NEAREST);
    beginFrame();
    handler().pixelSnapping = false;
    // The first rectangle is in screen units and the second in texture coordinates. Texel (0, 1)
    // is blue and must show at (16, 48); flipped vertically, red and blue would trade places.
    handler().drawBitmap(plume::Matrix(), bitmap.get(), plume::Rect{0, 64, 0, 64}, plume::Rect{0, 1, 0, 1},
                         Color{255, 255, 255, 255});
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(testsupport::near(at(pixels, 16, 16), Pixel{255, 0, 0}, 2));
    EXPECT_TRUE(testsupport::near(at(pixels, 48, 16), Pixel{0, 255, 0}, 2));
    EXPECT_TRUE(testsupport::near(at(pixels, 16, 48), Pixel{0, 0, 255}, 2));
    EXPECT_TRUE(testsupport::near(at(pixels, 48, 48), Pixel{255, 255, 255}, 2));
}

TEST_F(RenderMesaTest, BlendModesMixWithWhatIsBelow) {
    // Red over grey 128. Mode 0 replaces the grey. Mode 3 multiplies: 255 * 128 / 255 = 128 for
    // red and 0 for the rest. Mode 4 screens: 255 - 255 * 127 / 255 = 128 for green and blue,
    // while red stays 255.
    const struct {
        int mode;
        Pixel expected;
    } cases[] = {{0, {255, 0, 0}}, {3, {128, 0, 0}}, {4, {255, 128, 128}}};
    for (const auto& c : cases) {
        beginFrame();
        // The mode persists in the handler, so the grey is drawn in mode 0 and the mode is put
        // back before the frame ends.
        handler().setBlendMode(0);
        handler().fillStyleColor(0, Color{128, 128, 128, 255});
        square(0, 0, 64, 64);
        handler().setBlendMode(c.mode);
        handler().fillStyleColor(0, Color{255, 0, 0, 255});
        square(16, 16, 48, 48);
        handler().setBlendMode(0);
        handler().endDisplay();
        const std::vector<Pixel> pixels = read();
        EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), c.expected, 2)) << c.mode;
        EXPECT_TRUE(testsupport::near(at(pixels, 4, 4), Pixel{128, 128, 128}, 2)) << c.mode;
    }
}

TEST_F(RenderMesaTest, HalfTransparentColourBlendsOverTheBackground) {
    beginFrame();
    handler().fillStyleColor(0, Color{255, 255, 255, 128});
    square(0, 0, 64, 64);
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    // Alpha 128 / 255 is about 0.502: red 10 + 245 * 0.502 = 133, green 20 + 235 * 0.502 = 138,
    // blue 200 + 55 * 0.502 = 228.
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), Pixel{133, 138, 228}, 3));
}

TEST_F(RenderMesaTest, ABlurredSquareFadesAcrossItsEdge) {
    beginFrame();
    plume::Effect effect;
    plume::Filter blur;
    blur.kind = plume::Filter::BLUR;
    blur.blurX = blur.blurY = 8;
    effect.filters.push_back(blur);
    // What is drawn between beginEffect() and endEffect() is what the filters work on. The
    // rectangle given at the end is the square's own bounds, with no margin added for the blur.
    handler().beginEffect();
    handler().fillStyleColor(0, Color{255, 255, 255, 255});
    square(16, 16, 48, 48);
    handler().endEffect(effect, plume::Rect{16, 48, 16, 48});
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    // The middle is 16 pixels from the nearest edge and the outer sample about 14 pixels outside,
    // both beyond the reach of a blur of 8.
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), Pixel{255, 255, 255}, 3)) << "the middle stays white";
    EXPECT_TRUE(testsupport::near(at(pixels, 2, 32), kClear, 3)) << "far outside stays clear";
    // Across the left edge the red channel falls from white to the clear colour in between.
    const int edge = at(pixels, 16, 32).r;
    // Margins of 20 at both ends demand a real mixture: red must lie between 30 and 235, which
    // neither a sharp edge nor a rounding error would give.
    EXPECT_GT(edge, kClear.r + 20);
    EXPECT_LT(edge, 255 - 20);
    EXPECT_GT(at(pixels, 18, 32).r, at(pixels, 14, 32).r);
}

TEST_F(RenderMesaTest, AColourMatrixEffectSwapsRedAndGreen) {
    beginFrame();
    plume::Effect effect;
    plume::Filter swap;
    swap.kind = plume::Filter::COLOR_MATRIX;
    // Column-major: red out of green, green out of red, blue and alpha kept.
    const float matrix[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        swap.colorMatrix[i] = matrix[i];
    effect.filters.push_back(swap);
    handler().fillStyleColor(0, Color{255, 0, 0, 255});
    handler().beginEffect();
    square(16, 16, 48, 48);
    handler().endEffect(effect, plume::Rect{16, 48, 16, 48});
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), Pixel{0, 255, 0}, 2));
    // The matrix applies to the square alone; the background put through it would read 20, 10,
    // 200.
    EXPECT_TRUE(testsupport::near(at(pixels, 8, 8), kClear, 2));
}

TEST_F(RenderMesaTest, AVideoFrameConvertsItsPlanesToColour) {
    // Mid luminance with no colour difference is grey; the planes are alpha-only images.
    const uint8_t luminance[4] = {128, 128, 128, 128};
    const uint8_t difference[4] = {128, 128, 128, 128};
    plume::smart_ptr<plume::BitmapInfo> y(plume::createAlphaBitmapInfo(2, 2, luminance));
    plume::smart_ptr<plume::BitmapInfo> cb(plume::createAlphaBitmapInfo(2, 2, difference));
    plume::smart_ptr<plume::BitmapInfo> cr(plume::createAlphaBitmapInfo(2, 2, difference));
    beginFrame();
    // With mode 13 set, the video is drawn with the material of its own overlay slot. Afterwards
    // the normal slot is active again, so a later fill does not pick up the video's material.
    handler().setBlendMode(13);
    handler().drawVideoBitmap(plume::Matrix(), y.get(), cb.get(), cr.get(), plume::Rect{0, 64, 0, 32},
                              plume::Rect{0, 1, 0, 1}, Color{255, 255, 255, 255});
    EXPECT_EQ(screen_->driver()->getCurrentMaterial(),
              handler().getRenderer().slot(plume::SLOT_VIDEO_OVERLAY).material);
    EXPECT_EQ(handler().getRenderer().getActiveSlot(), plume::SLOT_NORMAL);
    handler().endDisplay();

    // The second frame draws the same planes without setting a mode and checks the pixels. The
    // rectangle covers the upper half, 0 to 32 in y, so (32, 48) must keep the clear colour.
    beginFrame();
    handler().drawVideoBitmap(plume::Matrix(), y.get(), cb.get(), cr.get(), plume::Rect{0, 64, 0, 32},
                              plume::Rect{0, 1, 0, 1}, Color{255, 255, 255, 255});
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 16), Pixel{128, 128, 128}, 3));
    EXPECT_TRUE(testsupport::near(at(pixels, 32, 48), kClear, 2));
}

TEST_F(RenderMesaTest, AFrameLeavesTheDriversStateAsItFoundIt) {
    lumora::video::IVideoDriver& driver = *screen_->driver();
    // View, clear colour, colour mask and viewport are given distinctive values before the
    // snapshot, so a frame that put back defaults instead of the caller's state would fail.
    lumora::core::matrix4 view;
    view[12] = 3;
    driver.setTransform(lumora::video::ETS_VIEW, view);
    driver.setClearColor(lumora::video::SColor(1, 2, 3, 4));
    driver.setColorMask(0x7);
    const lumora::core::recti viewport(2, 3, 40, 50);
    driver.getCurrentRenderTarget()->setViewport(viewport);
    // Copied, not referenced: a reference could follow the driver's changes, and the comparison at
    // the end would then hold by itself.
    const lumora::video::detail::driver::SRenderState state = driver.getRenderState();
    lumora::core::matrix4 transforms[lumora::video::ETS_COUNT];
    for (uint32_t kind = 0; kind < lumora::video::ETS_COUNT; ++kind)
        transforms[kind] = driver.getTransform(lumora::video::E_TRANSFORMATION_STATE(kind));

    handler().beginDisplay(Color(), 0, 0, kRenderMesaSize, kRenderMesaSize, 0, kRenderMesaSize, 0,
                           kRenderMesaSize);
    plume::Effect effect;
    plume::Filter blur;
    blur.blurX = blur.blurY = 4;
    effect.filters.push_back(blur);
    handler().fillStyleColor(0, Color{255, 255, 255, 255});
    handler().beginEffect();
    square(16, 16, 48, 48);
    handler().endEffect(effect, plume::Rect{16, 48, 16, 48});
    square(0, 0, 8, 8);
    handler().endDisplay();

    for (uint32_t kind = 0; kind < lumora::video::ETS_COUNT; ++kind)
        EXPECT_EQ(driver.getTransform(lumora::video::E_TRANSFORMATION_STATE(kind)), transforms[kind]) << kind;
    EXPECT_EQ(driver.getCurrentRenderTarget()->getViewport(), viewport);
    EXPECT_FALSE(driver.isOptionOn(lumora::video::EDO_BATCHING));
    EXPECT_TRUE(driver.getRenderState() == state);
}

const Pixel kRed{255, 0, 0};
const Pixel kGreen{0, 255, 0};

// Adds mask helpers. A mask clips later draws until a matching disableMask(); masks nest, and what
// is drawn then shows in their intersection. Regions are checked as whole rectangles that keep a
// pixel or two away from the mask edges, where coverage could go either way.
class MaskMesaTest : public RenderMesaTest {
protected:
    // Whether every pixel of the rectangle (inclusive) is near `want`.
    ::testing::AssertionResult all(const std::vector<Pixel>& pixels, int x0, int y0, int x1, int y1,
                                   const Pixel& want) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Pixel p = at(pixels, x, y);
                if (!testsupport::near(p, want, 2))
                    return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << int(p.r) << ","
                                                         << int(p.g) << "," << int(p.b);
            }
        return ::testing::AssertionSuccess();
    }
    void fill(const Color& color, float left, float top, float right, float bottom) {
        handler().fillStyleColor(0, color);
        square(left, top, right, bottom);
    }
    void mask(float left, float top, float right, float bottom) {
        // From beginSubmitMask() to endSubmitMask() drawing shapes the mask instead of the screen;
        // the clipping takes effect for what is drawn after that.
        handler().beginSubmitMask();
        // The mask's own colour never shows.
        fill(Color{255, 255, 255, 255}, left, top, right, bottom);
        handler().endSubmitMask();
    }
};

TEST_F(MaskMesaTest, OneMaskDrawsOnlyInsideItsShapeAndIsItselfUnseen) {
    beginFrame();
    mask(16, 16, 48, 48);
    fill(Color{255, 0, 0, 255}, 0, 0, 64, 64);
    handler().disableMask();
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(all(pixels, 17, 17, 46, 46, kRed));
    EXPECT_TRUE(all(pixels, 0, 0, 63, 14, kClear));
    EXPECT_TRUE(all(pixels, 0, 50, 63, 63, kClear));
    EXPECT_TRUE(all(pixels, 0, 16, 14, 48, kClear));
}

TEST_F(MaskMesaTest, ASecondMaskOfTheFrameDrawsWhereTheFirstWasAndNotThroughIt) {
    beginFrame();
    mask(0, 0, 32, 64);
    fill(Color{255, 0, 0, 255}, 0, 0, 64, 64);
    handler().disableMask();
    // This mask overlaps the first one in x 16 to 32. Green in that strip shows that the second is
    // neither clipped by the first nor disturbed by what it left behind.
    mask(16, 0, 64, 64);
    fill(Color{0, 255, 0, 255}, 0, 0, 64, 64);
    handler().disableMask();
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(all(pixels, 0, 0, 14, 63, kRed));
    EXPECT_TRUE(all(pixels, 17, 0, 63, 63, kGreen));
}

TEST_F(MaskMesaTest, NestedMasksDrawInTheOverlapAndTheOuterClipsAgainAfterTheInnerEnds) {
    beginFrame();
    mask(0, 0, 40, 40);
    mask(24, 24, 64, 64);
    EXPECT_EQ(handler().getMaskLevel(), 2);
    fill(Color{255, 0, 0, 255}, 0, 0, 64, 64);
    // Ends the inner mask only: the green fill is then clipped by the outer one, 0 to 40. Were the
    // outer mask lost as well, green would reach x = 42.
    handler().disableMask();
    fill(Color{0, 255, 0, 255}, 0, 0, 64, 64);
    handler().disableMask();
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    // Red was drawn only in 24 .. 40, then green over the whole outer mask.
    EXPECT_TRUE(all(pixels, 1, 1, 38, 38, kGreen));
    EXPECT_TRUE(all(pixels, 42, 0, 63, 63, kClear));
    EXPECT_TRUE(all(pixels, 0, 42, 63, 63, kClear));
}

TEST_F(MaskMesaTest, NestedContentShowsOnlyInTheOverlap) {
    beginFrame();
    mask(0, 0, 40, 40);
    mask(24, 24, 64, 64);
    fill(Color{255, 0, 0, 255}, 0, 0, 64, 64);
    handler().disableMask();
    handler().disableMask();
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(all(pixels, 25, 25, 38, 38, kRed));
    EXPECT_TRUE(all(pixels, 0, 0, 22, 63, kClear));
    EXPECT_TRUE(all(pixels, 0, 0, 63, 22, kClear));
    EXPECT_TRUE(all(pixels, 42, 24, 63, 63, kClear));
}

TEST_F(MaskMesaTest, ALargeNestedIntersectionCoversTheOverlapAcrossBatches) {
    // Thousands of intersection points, drawn in several batches of at most 1,100 vertices.
    handler().setBufferCapacity(plume::RenderHandler::BUFFER_RESTART, 1100);
    // The small capacity is set before the frame begins, so it holds for the masks as well: their
    // intersection has to be split over several batches without losing a triangle between them.
    beginFrame();
    // Both discs share centre and radius; the differing counts, 120 and 90, keep their triangles
    // from coinciding, so the intersection breaks into many pieces.
    const std::vector<float> outer = testsupport::triangleFan(32, 32, 30, 120),
                             inner = testsupport::triangleFan(32, 32, 30, 90);
    handler().beginSubmitMask();
    handler().fillStyleColor(0, Color{255, 255, 255, 255});
    handler().drawTriangleList(outer.data(), nullptr, int(outer.size() / 2), nullptr, 0);
    handler().endSubmitMask();
    handler().beginSubmitMask();
    handler().drawTriangleList(inner.data(), nullptr, int(inner.size() / 2), nullptr, 0);
    handler().endSubmitMask();
    fill(Color{255, 0, 0, 255}, 0, 0, 64, 64);
    handler().disableMask();
    handler().disableMask();
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    // The square well inside both discs is red; the corners outside them stay clear.
    EXPECT_TRUE(all(pixels, 14, 14, 50, 50, kRed));
    EXPECT_TRUE(all(pixels, 0, 0, 3, 3, kClear));
    EXPECT_TRUE(all(pixels, 60, 60, 63, 63, kClear));
}

TEST_F(MaskMesaTest, ASquareWithASquareHoleFillsTheRingOnly) {
    auto square = [](float x0, float y0, float x1, float y1) {
        plume::ShapePath path;
        path.rightFill = 1;
        path.ax = x0;
        path.ay = y0;
        // An edge is a control point and an end point; with both the same it is a straight line.
        // The fourth edge returns to the start, which closes the outline.
        path.edges = {{x1, y0, x1, y0}, {x1, y1, x1, y1}, {x0, y1, x0, y1}, {x0, y0, x0, y0}};
        return path;
    };
    plume::ShapeGeometry shape;
    shape.fillStyleCount = 1;
    shape.paths = {square(160, 160, 1120, 1120), square(480, 480, 800, 800)}; // twips: 8-56 and 24-40
    plume::MeshSet set;
    plume::MeshSet::tesselate(&set, shape, 1);
    // A reference into set, so set must outlive the draw. The points are drawn unscaled and
    // expected at pixel positions, so tesselate() has turned 160 twips into 160 / 20 = 8.
    const plume::Mesh& mesh = set.layers()[0].meshes[0];
    beginFrame();
    handler().fillStyleColor(0, Color{255, 0, 0, 255});
    handler().drawTriangleList(mesh.points.data(), nullptr, mesh.pointCount(), mesh.indices.data(),
                               int(mesh.indices.size()));
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    EXPECT_TRUE(all(pixels, 9, 9, 22, 54, kRed));
    EXPECT_TRUE(all(pixels, 42, 9, 54, 54, kRed));
    EXPECT_TRUE(all(pixels, 25, 25, 38, 38, kClear));
    EXPECT_TRUE(all(pixels, 58, 0, 63, 63, kClear));
}

TEST_F(MaskMesaTest, ARepeatingBitmapFillTilesTheShape) {
    // 2 x 2 texels, red on the diagonal, one texel a pixel: the checker repeats every two pixels.
    plume::ImageRGBA image(2, 2);
    image.setPixel(0, 0, 255, 0, 0, 255);
    image.setPixel(1, 1, 255, 0, 0, 255);
    image.setPixel(1, 0, 0, 255, 0, 255);
    image.setPixel(0, 1, 0, 255, 0, 255);
    plume::FillStyle style;
    style.type = plume::FillStyle::REPEATING_BITMAP;
    style.bitmapCharacter = new plume::BitmapCharacter(nullptr, plume::createRGBABitmapInfo(&image));
    beginFrame();
    style.apply(0, 0);
    square(0, 0, 64, 64);
    handler().endDisplay();
    const std::vector<Pixel> pixels = read();
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x) {
            const Pixel first = at(pixels, x % 2, y % 2);
            EXPECT_TRUE(testsupport::near(at(pixels, x, y), first, 2)) << x << "," << y;
        }
    // The loop would also pass on a flat colour, so here one pixel must be red or green and its
    // right neighbour must differ from it.
    EXPECT_TRUE(testsupport::near(at(pixels, 40, 40), kRed, 2) ||
                testsupport::near(at(pixels, 40, 40), kGreen, 2));
    EXPECT_FALSE(testsupport::near(at(pixels, 40, 40), at(pixels, 41, 40), 2));
}

// Fill styles read from their SWF records, as a shape's are.
class FillRecordMesaTest : public MaskMesaTest {
protected:
    // The shape tag decides the colour layout: with this tag SWF gradient records carry RGBA,
    // which is why redToBlue() writes four colour bytes for a stop.
    static constexpr int kDefineShape3 = 32;
    // The gradient circle of radius 32 pixels around (32, 32): a MATRIX scale of 32 * 20 / 16384 in
    // 16.16, a translation of 32 pixels in twips.
    static constexpr int32_t kRadiusScale = 2560;
    static constexpr int32_t kCentreTwips = 640;

    // Passes the bytes through a file of the recording host and a plume::Stream, so the style is
    // parsed by FillStyle::read() instead of being filled in by hand. The bytes must hold type,
    // matrix and gradient in the order of the SWF record.
    FillStyle readStyle(const std::string& bytes) {
        host_.addFile("style", bytes);
        plume::File file("style", "rb");
        plume::Stream in(&file, false);
        FillStyle style;
        style.read(&in, kDefineShape3, nullptr);
        return style;
    }
    // A gradient record list: red at ratio 0, blue at 255.
    static void redToBlue(swf::BitWriter& out) {
        out.u8(2);
        // The length is given because the bytes contain zeros; without it the string would end at
        // the first byte. A record is one ratio byte and four colour bytes, so two take ten.
        out.bytes(std::string("\x00\xFF\x00\x00\xFF\xFF\x00\x00\xFF\xFF", 10));
    }
    static swf::Matrix aroundTheCentre() {
        swf::Matrix m;
        m.hasScale = true;
        m.scaleX = m.scaleY = kRadiusScale;
        m.translateX = m.translateY = kCentreTwips;
        return m;
    }
    testsupport::PlumeRecordingHost host_;
};

// The first frame that draws with a new texture (a gradient's ramp, a bitmap) has it taken in at once;
// that draws nothing anywhere on the screen.
TEST_F(FillRecordMesaTest, TheFirstFrameOfANewFillTextureTouchesOnlyTheShape) {
    swf::BitWriter gradient;
    gradient.u8(FillStyle::LINEAR_GRADIENT);
    swf::writeMatrix(gradient, swf::Matrix{});
    redToBlue(gradient);
    plume::ImageRGBA image(2, 2);
    FillStyle bitmap;
    bitmap.type = FillStyle::CLIPPED_BITMAP;
    bitmap.bitmapCharacter = new plume::BitmapCharacter(nullptr, plume::createRGBABitmapInfo(&image));
    const struct {
        const char* name;
        FillStyle style;
    } cases[] = {{"linear gradient", readStyle(gradient.data())}, {"bitmap", bitmap}};
    for (const auto& c : cases) {
        beginFrame();
        c.style.apply(0, 0);
        square(0, 0, 16, 16);
        handler().endDisplay();
        const std::vector<Pixel> pixels = read();
        // The two rectangles together cover the screen except pixels 0 to 16 in both directions,
        // where the shape and its border lie.
        EXPECT_TRUE(all(pixels, 17, 0, 63, 63, kClear)) << c.name;
        EXPECT_TRUE(all(pixels, 0, 17, 16, 63, kClear)) << c.name;
    }
}

// A focal gradient is drawn as the radial gradient of its records: red at the centre, half way at half
// the radius, blue from the circle on; the focal point is read past.
TEST_F(FillRecordMesaTest, AFocalGradientDrawsAsARadialOne) {
    for (const int type : {FillStyle::RADIAL_GRADIENT, FillStyle::FOCAL_GRADIENT}) {
        swf::BitWriter out;
        out.u8(uint8_t(type));
        swf::writeMatrix(out, aroundTheCentre());
        redToBlue(out);
        // The focal point follows the gradient records, and a radial style has no such field. If
        // it were applied, the reddest point would move away from (32, 32) and the first check
        // would fail.
        if (type == FillStyle::FOCAL_GRADIENT) out.u16(0x0080); // focal point 0.5 in 8.8
        const FillStyle style = readStyle(out.data());
        beginFrame();
        style.apply(0, 0);
        square(0, 0, 64, 64);
        handler().endDisplay();
        const std::vector<Pixel> pixels = read();
        constexpr int kTolerance = 12;
        EXPECT_TRUE(testsupport::near(at(pixels, 32, 32), Pixel{251, 0, 4}, kTolerance)) << type;
        // Pixel 48 is 16.5 pixels right of the centre, just past half of the radius 32, hence the
        // even mix of red and blue. Pixel (2, 2) is about 42 away, outside the circle, and keeps
        // the last colour.
        EXPECT_TRUE(testsupport::near(at(pixels, 48, 32), Pixel{128, 0, 127}, kTolerance)) << type;
        EXPECT_TRUE(testsupport::near(at(pixels, 2, 2), Pixel{0, 0, 255}, kTolerance)) << type;
    }
}

} // namespace
