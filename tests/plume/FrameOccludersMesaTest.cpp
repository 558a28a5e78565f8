// The opaque fills the render handler records as occluders of what was drawn before them, and the
// engine's depth-only drawing of them before a scene, on the ES 2.0 driver over the headless Mesa screen.
#include "PlumeScreen.h"

#include "lumora/EngineEnvironment.h"
#include "plume/base/Image.h"
#include "plume/base/Rect.h"
#include "plume/render/Effect.h"
#include "plume/render/FrameOccluders.h"

#include "lumora/video/material/MaterialRendererManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using plume::Color;
using Pixel = plumetest::PlumeScreen::Pixel;

// Screen and movie have the same side, so one movie pixel is one screen pixel and read-back
// positions can be taken straight from the strips.
constexpr int32_t kSide = 64;
// The left half of the screen as a strip, in movie pixels.
const float kLeftHalf[8] = {0, 0, 32, 0, 0, kSide, 32, kSide};
const float kCorner[8] = {0, 0, 8, 0, 0, 8, 8, 8};
const Color kOpaqueBlue{0, 0, 255, 255};
const lumora::video::SColor kWorldRed(200, 40, 60, 255);

// Draws through the render handler and the driver on one shared screen. A test must call start()
// before any of the helpers, since they use the handler and driver of that screen.
class FrameOccludersMesaTest : public lumoratest::EngineTest {
protected:
    void TearDown() override {
        // The screen goes first, while what the base class tears down afterwards still stands.
        screen_.reset();
        EngineTest::TearDown();
    }
    plume::render_handler_lumora& handler() { return screen_->handler(); }
    plume::FrameOccluders& occluders() { return handler().getRenderer().occluders(); }
    void fill(const float* strip, const Color& colour) {
        handler().fillStyleColor(0, colour);
        handler().drawMeshStrip(strip, 4);
        // Flushing here sends the fill off at once, so a check right after the call sees its
        // effect on the recorded points.
        handler().flush();
    }
    // The scene: a quad over the whole screen halfway into the depth, depth tested.
    void drawWorld() {
        lumora::video::IVideoDriver* driver = screen_->driver();
        // Made at the first drawing, because the driver is there only once the screen has started,
        // and kept for the second pass.
        if (!world_)
            world_ = driver->getMaterialRendererManager().createDefaultMaterial(
                *driver, lumora::video::EDR_UNLIT_NON_TEXTURED, true);
        driver->setMaterial(world_, nullptr);
        driver->drawFullScreenQuad(kWorldRed, kWorldRed, kWorldRed, kWorldRed);
        driver->flushBatch();
    }
    // The interface over it: an opaque fill on the left half, a translucent one over the whole.
    void drawInterface() {
        handler().beginDisplay(Color(), 0, 0, kSide, kSide, 0, float(kSide), 0, float(kSide));
        // The right half gets the translucent fill alone, so the world shows through there and the
        // final picture depends on it. The left half is covered by the opaque blue whatever lies
        // below.
        fill(kLeftHalf, kOpaqueBlue);
        const float whole[8] = {0, 0, kSide, 0, 0, kSide, kSide, kSide};
        fill(whole, Color{0, 255, 0, 100});
        handler().endDisplay();
    }
    // Depth has to be cleared along with colour, or depths left by one pass would decide what the
    // next one may draw.
    void clear() { screen_->driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH); }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
    boost::intrusive_ptr<lumora::video::CMaterial> world_;
};

TEST_F(FrameOccludersMesaTest, OnlyOpaqueColourFillsDrawnStraightOntoTheScreenAreRecorded) {
    ASSERT_TRUE(screen_->start(kSide, kSide, lumora::video::SColor(0, 0, 0, 255)));
    screen_->beginFrame();
    fill(kCorner, kOpaqueBlue);
    EXPECT_EQ(occluders().points().size(), 0) << "nothing is recorded before begin";
    occluders().begin();
    fill(kCorner, kOpaqueBlue);
    // Two triangles of the corner square, x and y in normalised device coordinates.
    const std::vector<float> corner = {-1, 1, -0.75f, 1, -1, 0.75f, -0.75f, 1, -1, 0.75f, -0.75f, 0.75f};
    // A reference to the live array, not a copy: the size checks further down see whatever later
    // fills add.
    const plume::array<float>& points = occluders().points();
    // The strip's four vertices come out as six. Pixel x 8 becomes 8 / 64 x 2 - 1 = -0.75, and
    // pixel y 8 becomes 1 - 8 / 64 x 2 = 0.75, as y is flipped.
    EXPECT_EQ(std::vector<float>(points.begin(), points.end()), corner);

    // Alpha 254 is the nearest miss: one step below opaque already lets something through.
    fill(kCorner, Color{0, 0, 255, 254});
    plume::ImageRGBA image(2, 2);
    for (int i = 0; i < 4; ++i)
        image.setPixel(i % 2, i / 2, 10, 20, 30, 255);
    plume::smart_ptr<plume::BitmapInfo> bitmap(plume::createRGBABitmapInfo(&image));
    // Each pixel of the image is opaque, and still a bitmap fill is not recorded.
    handler().fillStyleBitmap(0, bitmap.get(), plume::Matrix(), plume::RenderHandler::WRAP_CLAMP);
    handler().drawMeshStrip(kCorner, 4);
    handler().flush();
    // A multiplied fill needs the colours beneath it, so hiding the world there would change the
    // result. The normal mode is restored so that the cases below are refused for their own
    // reasons.
    handler().setBlendMode(plume::SLOT_MULTIPLY);
    fill(kCorner, kOpaqueBlue);
    handler().setBlendMode(plume::SLOT_NORMAL);
    EXPECT_EQ(points.size(), int(corner.size())) << "translucent, bitmap and multiplied fills are not";

    handler().beginSubmitMask();
    fill(kCorner, kOpaqueBlue);
    handler().endSubmitMask();
    // Under the mask this fill reaches the 8 x 8 corner at most; recorded as the whole left half
    // it would hide world that nothing covers.
    fill(kLeftHalf, kOpaqueBlue);
    handler().disableMask();
    EXPECT_EQ(points.size(), int(corner.size())) << "neither a mask nor a fill under it";

    plume::Effect effect;
    plume::Filter blur;
    blur.blurX = blur.blurY = 4;
    effect.filters.push_back(blur);
    handler().beginEffect();
    // Between beginEffect and endEffect fills go to a separate target, and the blur then softens
    // their edges, so the strip says little about which screen pixels end up opaque.
    fill(kLeftHalf, kOpaqueBlue);
    handler().endEffect(effect, plume::Rect{0, 32, 0, float(kSide)});
    EXPECT_EQ(points.size(), int(corner.size())) << "nor a fill into an effect's target";

    lumora::video::detail::driver::SRenderState scissored = screen_->driver()->getRenderState();
    scissored.set(lumora::video::detail::driver::ScissorEnable, 1);
    scissored.Scissor = lumora::core::recti(0, 0, 4, 4);
    // Taken before the scissor is set, to restore the state afterwards. The scissor leaves 4 x 4
    // of the 8 x 8 corner, so recording the full square would claim too much.
    const lumora::video::detail::driver::SRenderState whole = screen_->driver()->getRenderState();
    screen_->driver()->setRenderState(scissored);
    fill(kCorner, kOpaqueBlue);
    screen_->driver()->setRenderState(whole);
    EXPECT_EQ(points.size(), int(corner.size())) << "nor a scissored fill";

    occluders().end();
    fill(kCorner, kOpaqueBlue);
    EXPECT_EQ(points.size(), int(corner.size())) << "nothing after end";
    handler().endDisplay();
}

TEST_F(FrameOccludersMesaTest, TheWorldUnderTheOccludersLeavesItsPixelsToTheInterface) {
    ASSERT_TRUE(screen_->start(kSide, kSide, lumora::video::SColor(0, 0, 0, 255)));
    clear();
    drawWorld();
    occluders().begin();
    drawInterface();
    occluders().end();
    const std::vector<Pixel> whole = screen_->read();
    const plume::array<float>& points = occluders().points();
    // Two triangles of three x, y pairs make 12 floats; the translucent fill over the whole screen
    // adds none.
    ASSERT_EQ(points.size(), 12) << "the left half's two triangles";
    const std::vector<float> recorded(points.begin(), points.end());

    clear();
    // Has to run after the clear and before the world, which then fails the depth test under these
    // triangles. The count is in vertices, two floats each: 12 / 2 = 6.
    screen_->driver()->drawDepthOccluders(recorded.data(), uint32_t(recorded.size() / 2));
    drawWorld();
    const std::vector<Pixel> world = screen_->read();
    // x 16 lies in the left half. Black is the clear colour, which also shows that the occluders
    // wrote depth but no colour.
    EXPECT_TRUE(screen_->at(world, 16, 32) == (Pixel{0, 0, 0}))
        << "the world is not drawn under the occluders";
    EXPECT_TRUE(screen_->at(world, 48, 32) == (Pixel{200, 40, 60})) << "the world is drawn beside them";
    drawInterface();
    EXPECT_TRUE(screen_->read() == whole) << "the picture is the one drawn without the occluders";
}

} // namespace
