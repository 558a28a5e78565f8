/*
 * Drives the render handler on a recording driver and checks what reaches that driver: the draws,
 * the material in use and the state left behind. Meshes gather in the buffered renderer until a
 * flush, a change of state or the end of the display sends them out, so many tests look at the
 * draw list both before and after such a step. The basic fixture has no effect targets and draws
 * effects in place; a derived fixture supplies two targets and covers the filter passes.
 */
#include "RenderFixture.h"

#include "plume/base/Color.h"
#include "plume/base/Image.h"
#include "plume/base/Rect.h"
#include "plume/render/Effect.h"
#include "plume/render/RenderCache.h"
#include "support/PlumeRecordingHost.h"

#include "lumora/video/ITexture.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using plume::BufferedRenderer;
using plume::Color;

// A target the recording driver binds without drawing anywhere.
class TargetDouble : public lumora::video::IRenderTarget {
public:
    TargetDouble(lumora::video::IVideoDriver* driver, int side) : IRenderTarget(driver, {side, side}) {}
    void bind() override {}
    void unbind() override {}
};

// Points along a line, as many as asked.
std::vector<float> points(int count) {
    std::vector<float> xy;
    for (int i = 0; i < count; ++i) {
        // The points run in rows of 100, so point 250 is (50, 2).
        xy.push_back(float(i % 100));
        xy.push_back(float(i / 100));
    }
    return xy;
}

class RenderHandlerTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler().beginDisplay(Color(), 0, 0, 640, 480, 0, 640, 0, 480);
        handler().fillStyleColor(0, red_);
        // Calls made during the setup are dropped, so that a test counts its own draws alone.
        driver()->calls.clear();
    }

    std::vector<std::string> draws() const {
        std::vector<std::string> found;
        for (const std::string& call : driver()->calls)
            if (call.rfind("draw ", 0) == 0) found.push_back(call);
        return found;
    }
    BufferedRenderer& renderer() { return handler().getRenderer(); }
    // The tests compare these pointers with the material the driver saw, so they check which
    // object was used and not whether two materials look alike.
    lumora::video::CMaterial* slotMaterial(int slot) { return renderer().slot(slot).material.get(); }

    const Color red_{255, 0, 0, 255};
};

// The joined strip has more vertices than were passed in. A lone strip of 4 draws as 5, as the
// next test shows, and the second strip of 5 adds another 7, which makes 12.
TEST_F(RenderHandlerTest, TwoStripsJoinIntoOneDrawThroughDegenerateTriangles) {
    const std::vector<float> first = points(4);
    const std::vector<float> second = points(5);
    handler().drawMeshStrip(first.data(), 4);
    handler().drawMeshStrip(second.data(), 5);
    EXPECT_TRUE(draws().empty()) << "nothing is drawn before the batch ends";
    handler().flush();
    EXPECT_EQ(draws(), std::vector<std::string>{"draw type=4 first=0 count=12"}); // 4 + 5 + 3
}

TEST_F(RenderHandlerTest, AStripThenAListAreTwoDraws) {
    const std::vector<float> xy = points(6);
    handler().drawMeshStrip(xy.data(), 4);
    handler().drawTriangleList(xy.data(), nullptr, 6, nullptr, 0);
    // The list is still pending at this point, and ending the display draws it without a separate
    // flush.
    handler().endDisplay();
    EXPECT_EQ(draws(),
              (std::vector<std::string>{"draw type=4 first=0 count=5", "draw type=6 first=0 count=6"}));
}

TEST_F(RenderHandlerTest, ABlendModeWithoutMaterialDrawsWithSlotZerosAndSwitchingBackFlushes) {
    const std::vector<float> xy = points(4);
    handler().setBlendMode(2);
    handler().drawMeshStrip(xy.data(), 4);
    EXPECT_TRUE(draws().empty());
    // Changing the mode sends out the waiting strip, so the draw is there without a flush.
    handler().setBlendMode(0);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(driver()->materialAtDraw.get(), slotMaterial(plume::SLOT_NORMAL));
    handler().setBlendMode(3);
    handler().drawMeshStrip(xy.data(), 4);
    handler().flush();
    EXPECT_EQ(driver()->materialAtDraw.get(), slotMaterial(plume::SLOT_MULTIPLY));
    // Without this the comparison above would prove nothing, as both slots could hold one and the
    // same material.
    EXPECT_NE(slotMaterial(plume::SLOT_MULTIPLY), slotMaterial(plume::SLOT_NORMAL));
}

TEST_F(RenderHandlerTest, AMeshDrawsNothingWithoutFillOrWhenFullyTransparent) {
    const std::vector<float> xy = points(4);
    handler().fillStyleDisable(0);
    handler().drawMeshStrip(xy.data(), 4);
    // This fill is enabled but has alpha 0, unlike the disabled one before it.
    handler().fillStyleColor(0, Color{255, 255, 255, 0});
    handler().drawMeshStrip(xy.data(), 4);
    plume::CxForm invisible;
    // This is the factor that multiplies alpha; with 0 the result is transparent whatever the
    // fill.
    invisible.m[3][0] = 0;
    invisible.m[0][1] = 50; // other additive terms do not make it visible
    handler().setCxForm(invisible);
    // The opaque fill is back, so the transform alone keeps this mesh from being drawn.
    handler().fillStyleColor(0, red_);
    handler().drawMeshStrip(xy.data(), 4);
    handler().flush();
    EXPECT_TRUE(draws().empty());
}

TEST_F(RenderHandlerTest, AChangeOfAdditiveColourEndsTheBatchAndTheSameOneDoesNot) {
    const std::vector<float> xy = points(4);
    plume::CxForm brighter;
    brighter.m[0][1] = 20;
    handler().setCxForm(brighter);
    handler().fillStyleColor(0, red_);
    handler().drawMeshStrip(xy.data(), 4);
    handler().drawMeshStrip(xy.data(), 4);
    EXPECT_TRUE(draws().empty()) << "the same additive colour keeps the batch";
    brighter.m[0][1] = 40;
    handler().setCxForm(brighter);
    handler().fillStyleColor(0, red_);
    handler().drawMeshStrip(xy.data(), 4);
    // The two meshes with the value 20 went out as one draw when the mesh with 40 arrived, which
    // itself still waits.
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_TRUE(renderer().hasAdditiveColor());
    handler().setCxForm(plume::CxForm());
    handler().fillStyleColor(0, red_);
    handler().drawMeshStrip(xy.data(), 4);
    EXPECT_EQ(draws().size(), 2u) << "clearing the additive colour ends the batch too";
    EXPECT_FALSE(renderer().hasAdditiveColor());
    handler().flush();
    // The three draws belong to the additive values 20, 40 and none.
    EXPECT_EQ(draws().size(), 3u);
}

TEST_F(RenderHandlerTest, ASeventyThousandVertexListDrawsInBatchesTheIndicesReach) {
    // This is more than 16-bit indices can address, since they end at 65535.
    const int count = 70000;
    const std::vector<float> xy = points(count);
    handler().drawTriangleList(xy.data(), nullptr, count, nullptr, 0);
    handler().flush();
    int total = 0;
    for (const std::string& draw : draws()) {
        // The number starts after the 6 characters of "count=".
        const int drawn = std::stoi(draw.substr(draw.find("count=") + 6));
        EXPECT_LE(drawn, BufferedRenderer::kMaxBatchVertices) << draw;
        total += drawn;
    }
    // The sum matches exactly: splitting a list neither loses nor repeats a vertex and, unlike
    // joined strips, adds none.
    EXPECT_EQ(total, count);
    EXPECT_GE(draws().size(), 2u);
}

TEST_F(RenderHandlerTest, AStripTooLongForOneBatchIsRefusedWithALine) {
    testsupport::PlumeRecordingHost host;
    // A strip of exactly the limit is already refused. A strip takes up more vertices than it is
    // given, as the 4 that draw as 5 show.
    const int count = BufferedRenderer::kMaxBatchVertices;
    const std::vector<float> xy = points(count);
    handler().drawMeshStrip(xy.data(), count);
    handler().flush();
    EXPECT_TRUE(draws().empty());
    // The list above was split, but a strip this long is dropped whole, with a single error line
    // to the host.
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].type, 1);
}

TEST_F(RenderHandlerTest, LinesAreAtLeastOnePixelAndScaleWithTheMatrix) {
    const std::vector<float> xy = points(3);
    // The expected width uses the mean of the two axis scales: with x scaled by 3 and y by 1 the
    // mean is 2, so a width of 2 becomes 4 pixels. Results below one pixel, as from 0 and 0.5, are
    // raised to 1.
    const struct {
        float width;
        float xScale;
        float pixels;
    } cases[] = {{0, 1, 1}, {2, 3, 4}, {0.5f, 1, 1}, {4, 1, 4}};
    for (const auto& c : cases) {
        plume::Matrix matrix;
        matrix.a = c.xScale;
        handler().setMatrix(matrix);
        handler().lineStyleWidth(c.width);
        handler().lineStyleColor(red_);
        handler().drawLineStrip(xy.data(), 3);
        // Nothing was flushed, so the line strip has reached the driver by itself.
        ASSERT_TRUE(driver()->materialAtDraw);
        EXPECT_EQ(driver()->materialAtDraw->getEffectiveTechnique()->Passes[0].RenderState.LineWidth,
                  c.pixels)
            << c.width << " x " << c.xScale;
        EXPECT_EQ(driver()->lastPrimitives.primitiveType, lumora::video::EPT_LINE_STRIP);
        EXPECT_EQ(driver()->lastPrimitives.indexCount, 3u);
    }
}

// Under a pushed 3D transform the vertices are placed by it and seen in perspective: a field of view of
// 90 degrees over a 100-pixel stage puts the eye 100 pixels before its centre (50, 50), so a point
// pushed 100 pixels back comes halfway to the centre. The mask depth stays in z.
TEST_F(RenderHandlerTest, AThreeDTransformMovesTheDrawnVerticesInPerspective) {
    handler().setPerspective(90, 100, 100);
    plume::Transform back;
    back.m[2][3] = 100;
    const std::vector<float> xy = {100, 50, 0, 0, 50, 100};
    const uint16_t triangle[] = {0, 1, 2};
    plume::RenderCache cache;
    // The recording cache makes the placed vertices readable, as the driver's draw lines give just
    // type and counts.
    handler().setRecordingCache(&cache);
    handler().pushTransform(back, nullptr);
    handler().drawTriangleList(xy.data(), nullptr, 3, triangle, 3);
    handler().popTransform();
    handler().drawTriangleList(xy.data(), nullptr, 3, triangle, 3);
    handler().setRecordingCache(nullptr);
    ASSERT_EQ(6u, cache.vertices.size());
    // The first three are seen through the transform: (0, 0) lies 50 left of and above the centre,
    // half of that is 25, so it lands on (25, 25). The last three were drawn after the pop and
    // keep their places.
    const float seen[][2] = {{75, 50}, {25, 25}, {50, 75}, {100, 50}, {0, 0}, {50, 100}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(seen[i][0], cache.vertices[i].x) << i;
        EXPECT_FLOAT_EQ(seen[i][1], cache.vertices[i].y) << i;
        EXPECT_EQ(cache.vertices[0].z, cache.vertices[i].z) << "the mask depth";
    }
}

TEST_F(RenderHandlerTest, EndDisplayGivesTheDriverBackWhatItHad) {
    // The setup has already begun a display, so it is ended first; the values set below are then
    // the driver's own, from outside a frame.
    handler().endDisplay();
    lumora::core::matrix4 view;
    view[12] = 7;
    driver()->setTransform(lumora::video::ETS_VIEW, view);
    driver()->setOption(lumora::video::EDO_BATCHING, true);
    driver()->setClearColor(lumora::video::SColor(1, 2, 3, 4));
    const lumora::core::recti viewport(5, 6, 100, 120);
    driver()->getCurrentRenderTarget()->setViewport(viewport);
    // A copy is taken here, so later changes in the driver do not alter the value compared at the
    // end.
    const auto state = driver()->getRenderState();
    const lumora::core::matrix4 projection = driver()->getTransform(lumora::video::ETS_PROJECTION);

    // The last two bounds are swapped, from 240 to 0, which turns the picture over and makes the
    // vertical scale negative: -2 / 240.
    handler().beginDisplay(Color(), 0, 0, 320, 240, 0, 320, 240, 0);
    EXPECT_FALSE(driver()->isOptionOn(lumora::video::EDO_BATCHING));
    EXPECT_EQ(driver()->getTransform(lumora::video::ETS_VIEW)[5], -2.0f / 240)
        << "a flipped frame keeps its sign";
    // An effect and a mesh inside the frame give the handler occasion to change state before it
    // hands everything back.
    handler().beginEffect();
    const std::vector<float> xy = points(4);
    handler().drawMeshStrip(xy.data(), 4);
    handler().endEffect(plume::Effect(), plume::Rect{0, 10, 0, 10});
    handler().endDisplay();

    EXPECT_EQ(driver()->getTransform(lumora::video::ETS_VIEW), view);
    EXPECT_EQ(driver()->getTransform(lumora::video::ETS_PROJECTION), projection);
    EXPECT_EQ(driver()->getCurrentRenderTarget()->getViewport(), viewport);
    EXPECT_TRUE(driver()->isOptionOn(lumora::video::EDO_BATCHING));
    EXPECT_TRUE(driver()->getRenderState() == state);
    // The state compares equal and yet must be marked as dirty.
    EXPECT_TRUE(driver()->isRenderStateDirty());
}

TEST_F(RenderHandlerTest, ADebugModeDrawsWithTheDebugSlot) {
    const std::vector<float> xy = points(4);
    handler().setRenderMode(2);
    handler().drawMeshStrip(xy.data(), 4);
    // The flush comes before the mode changes back, so the material seen is that of the debug
    // draw.
    handler().flush();
    EXPECT_EQ(driver()->materialAtDraw.get(), slotMaterial(plume::SLOT_DEBUG));
    handler().setRenderMode(0);
    handler().drawMeshStrip(xy.data(), 4);
    handler().flush();
    EXPECT_EQ(driver()->materialAtDraw.get(), slotMaterial(plume::SLOT_NORMAL));
}

TEST_F(RenderHandlerTest, ResettingDrawsWhatIsPendingAndForgetsTheTextures) {
    plume::ImageRGBA image(2, 2);
    plume::smart_ptr<plume::BitmapInfo> bitmap(plume::createRGBABitmapInfo(&image));
    handler().fillStyleBitmap(0, bitmap.get(), plume::Matrix(), plume::RenderHandler::WRAP_CLAMP);
    const std::vector<float> xy = points(4);
    handler().drawMeshStrip(xy.data(), 4);
    // The texture must be in place first, or finding null after the reset would say nothing.
    ASSERT_EQ(renderer().getTexture(), bitmap->getTexture());
    EXPECT_EQ(bitmap->getTexture()->getWrap(1), 2u) << "clamped fills clamp to the edge";
    handler().reset();
    // The reset sends the pending mesh out and does not discard it.
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_EQ(renderer().getTexture(), nullptr);
    EXPECT_FALSE(driver()->getCurrentMaterial());
}

TEST_F(RenderHandlerTest, WithoutEffectTargetsAnEffectsContentIsDrawnInPlace) {
    lumora::video::IRenderTarget* screen = driver()->getCurrentRenderTarget();
    const std::vector<float> xy = points(4);
    handler().beginEffect();
    handler().drawMeshStrip(xy.data(), 4);
    handler().endEffect(plume::Effect(), plume::Rect{0, 10, 0, 10});
    // This one draw is the mesh itself; no filter pass and no composite follow.
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_EQ(driver()->getCurrentRenderTarget(), screen);
    EXPECT_EQ(renderer().getActiveSlot(), plume::SLOT_NORMAL);
    EXPECT_EQ(handler().getEffectDepth(), 0);
}

TEST_F(RenderHandlerTest, VisibilityComparesWithZeroAndTheFrameSize) {
    // The bounds stand as x from, x to, y from, y to, against a frame of 640 x 480. Touching an
    // edge counts as visible: an x range ending at 0 or starting at 640 passes, while one ending
    // at -1 or starting at 641 does not.
    const struct {
        plume::Rect rect;
        bool visible;
    } cases[] = {{{-20, -1, 0, 10}, false},    {{641, 700, 0, 10}, false}, {{-5, 0, 0, 10}, true},
                 {{640, 700, 480, 500}, true}, {{0, 10, 481, 490}, false}, {{0, 10, -9, -1}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(handler().isVisible(c.rect), c.visible) << c.rect.xMin << ", " << c.rect.yMin;
}

// The handler with two effect targets of its own, as the init block may give them.
class EffectTest : public RenderHandlerTest {
protected:
    // The side lies between the frame's 480 and 640, so an effect is clipped in width but not in
    // height.
    static constexpr int kSide = 512;
    void SetUp() override {
        // The direct base's setup is skipped on purpose of the call: it would begin a display on a
        // handler without targets. Its remaining steps are repeated below on the new handler.
        plumetest::RenderTest::SetUp();
        auto& manager = driver()->getTextureManager();
        for (int i = 0; i < 2; ++i) {
            textures_[i] =
                manager.addTexture("effect target", {kSide, kSide}, lumora::video::EPF_R8G8B8A8, false).first;
            targets_[i] = new TargetDouble(driver(), kSide);
        }
        plume::InitializationParameters params;
        params.driver = driver();
        params.renderTarget1 = targets_[0].get();
        params.texture1 = textures_[0].get();
        params.renderTarget2 = targets_[1].get();
        params.texture2 = textures_[1].get();
        // Once this is set, handler() returns it and does not build the default one.
        handler_.reset(new plume::render_handler_lumora(params, kEffectsName));
        plume::setRenderHandler(handler_.get());
        handler().beginDisplay(Color(), 0, 0, 640, 480, 0, 640, 0, 480);
        handler().fillStyleColor(0, red_);
        driver()->calls.clear();
    }
    // Draws a square inside an effect of the filters.
    void drawInEffect(const plume::Effect& effect) {
        // The corners are in strip order, left to right and then the next row, and fill the bounds
        // given to endEffect.
        const float square[8] = {10, 10, 20, 10, 10, 20, 20, 20};
        handler().beginEffect();
        handler().drawMeshStrip(square, 4);
        handler().endEffect(effect, plume::Rect{10, 20, 10, 20});
    }
    static plume::Effect blur(float x, float y) {
        plume::Effect effect;
        plume::Filter filter;
        filter.kind = plume::Filter::BLUR;
        filter.blurX = x;
        filter.blurY = y;
        effect.filters.push_back(filter);
        return effect;
    }

    boost::intrusive_ptr<lumora::video::ITexture> textures_[2];
    boost::intrusive_ptr<lumora::video::IRenderTarget> targets_[2];
};

TEST_F(EffectTest, InsideAnEffectNormalDrawingIsSlotFifteen) {
    handler().beginEffect();
    // Mode 0 maps to a slot of its own while an effect is open; mode 3 below uses the same slot as
    // outside.
    handler().setBlendMode(0);
    EXPECT_EQ(renderer().getActiveSlot(), plume::SLOT_EFFECT_NORMAL);
    handler().setBlendMode(3);
    EXPECT_EQ(renderer().getActiveSlot(), plume::SLOT_MULTIPLY);
    // The inner pair raises the depth to 2 and brings it back to 1 without closing the effect.
    handler().beginEffect();
    handler().endEffect(plume::Effect(), plume::Rect{});
    EXPECT_EQ(handler().getEffectDepth(), 1) << "only the outermost pair does the work";
    handler().endEffect(plume::Effect(), plume::Rect{});
    // Closing the outermost effect also replaces the multiply slot that was active inside it.
    EXPECT_EQ(renderer().getActiveSlot(), plume::SLOT_NORMAL);
}

TEST_F(EffectTest, BlursTakeOnePassPerAxisAboveOne) {
    const struct {
        // An amount of 1 does not blur its axis. Sizes (4, 7.5) take two passes and (1, 14) takes
        // one; (1, 1) still takes one pass, with size 0.
        float x, y;
        size_t passes;
        float size;
    } cases[] = {{1, 1, 1, 0}, {4, 7.5f, 2, 1}, {1, 14, 1, 2}};
    for (const auto& c : cases) {
        driver()->calls.clear();
        drawInEffect(blur(c.x, c.y));
        // The 2 stands for the square drawn into the effect and the final composite, so (4, 7.5)
        // gives 4 draws in all.
        EXPECT_EQ(draws().size(), 2 + c.passes) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(renderer().getBlurSize(), c.size) << c.x << ", " << c.y;
    }
}

TEST_F(EffectTest, ADisplacementMapPassGetsItsParametersFromTheFrameAndTheTarget) {
    plume::Effect effect;
    plume::Filter filter;
    filter.kind = plume::Filter::DISPLACEMENT_MAP;
    filter.componentX = 1;
    filter.componentY = 4;
    filter.mapPointX = 64;
    filter.mapPointY = 32;
    filter.scaleX = 10;
    filter.scaleY = 20;
    filter.mapScaleX = 1;
    filter.mapScaleY = 2;
    filter.mapBitmap = plume::createPlaceholderBitmapInfo(8, 8);
    effect.filters.push_back(filter);
    drawInEffect(effect);
    EXPECT_EQ(draws().size(), 3u) << "the square, the displacement pass and the composite";
    // The 640 x 480 frame into a viewport clipped to 512 x 480 of the 512 x 512 target: 640 and 512
    // frame units per target; the bounds start at (10, 10), texel (10 / 640, 10 / 512).
    const BufferedRenderer::Displacement& d = renderer().displacement();
    EXPECT_EQ(d.map.get(), filter.mapBitmap->getTexture());
    EXPECT_EQ(d.component[0], 1);
    EXPECT_EQ(d.component[1], 4);
    // The point is moved by the start of the bounds: 74 / 640 across and 42 / 512 down.
    EXPECT_FLOAT_EQ(d.mapPoint[0], 64.0f / 640 + 10.0f / 640);
    EXPECT_FLOAT_EQ(d.mapPoint[1], 32.0f / 512 + 10.0f / 512);
    EXPECT_FLOAT_EQ(d.scale[0], 10.0f / 640);
    // The vertical scale is divided by the frame's 480, unlike the map point, which uses 512.
    EXPECT_FLOAT_EQ(d.scale[1], 20.0f / 480);
    // The divisor is the map's size times its scale: 8 * 1 across and 8 * 2 down, which gives 80
    // and 32.
    EXPECT_FLOAT_EQ(d.mapScale[0], 640.0f / 8);
    EXPECT_FLOAT_EQ(d.mapScale[1], 512.0f / 16);
}

TEST_F(EffectTest, AViewportWiderThanTheTargetIsClippedForTheEffectAndRestored) {
    handler().endDisplay();
    // The frame is 800 wide, so the viewport on the target has to shrink to 512.
    handler().beginDisplay(Color(), 0, 0, 800, 480, 0, 800, 0, 480);
    handler().beginEffect();
    EXPECT_EQ(driver()->getCurrentRenderTarget(), targets_[0].get());
    EXPECT_EQ(driver()->getCurrentRenderTarget()->getViewport().getWidth(), kSide);
    handler().endEffect(plume::Effect(), plume::Rect{0, 10, 0, 10});
    // Neither of the two effect targets may stay bound once the effect is closed.
    EXPECT_NE(driver()->getCurrentRenderTarget(), targets_[0].get());
    EXPECT_NE(driver()->getCurrentRenderTarget(), targets_[1].get());
}

} // namespace
