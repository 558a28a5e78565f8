// The touch-follow controller's prop drawn through the OpenGL ES 2.0 driver on the headless Mesa
// screen: it shows under the finger while the finger is down, and is gone once it lifts.
#include "lumora/SceneTestNodes.h"

#include "game/modes/TouchFollowController.h"
#include "support/ColourQuadScreen.h"
#include "support/InputInjector.h"
#include "support/game/ConstantsScope.h"

#include "lumora/core/EngineModules.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace lc = lumora::core;
using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 64;
const Pixel kBackground{0, 0, 0};
const Pixel kPropColour{0, 255, 0};
constexpr float kTouchFollowPixelsCameraHeight = 30.0f;
constexpr float kPropDistance = 10.0f;
constexpr float kPropHalfSize = 0.5f;
// A quarter turn's quaternion components: sin 45° = cos 45°.
constexpr float kHalfTurnSine = 0.70710678f;
// Quarter of the way in from the top left corner, and its mirror at the bottom right.
constexpr int16_t kTouchX = 16;
constexpr int16_t kTouchY = 20;
constexpr int16_t kOtherX = 48;
constexpr int16_t kOtherY = 44;

class TouchFollowPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        constants_.setString(ConstantId::DragFx, "");
        lumora::initEngine();
        screen_ = std::make_unique<testsupport::ColourQuadScreen>(kWidth, kHeight);
        ASSERT_TRUE(screen_->ready());
        scene_ =
            new lumora::scene::CSceneManager(screen_->driver(), nullptr, new scenetest::RecordingCuller());
        camera_ = new lumora::scene::CCameraSceneNode(0, lc::vector3df(0, kTouchFollowPixelsCameraHeight, 0),
                                                      lc::vector3df(0, 0, 0), false);
        camera_->setUpVector(lc::vector3df(0, 0, 1));
        scene_->getRootSceneNode()->addChild(camera_);
        scene_->setActiveCamera(camera_);
        // The quad lies in the ground plane, facing the camera above it.
        prop_ = screen_->quad("prop", screen_->material("prop", lc::vector4df(0, 1, 0, 1)), kPropHalfSize,
                              kPropHalfSize);
        prop_->setRotation(lc::quaternion(kHalfTurnSine, 0, 0, kHalfTurnSine));
        controller_ = std::make_unique<TouchFollowController>(scene_.get());
        controller_->Configure(prop_, "", kPropDistance);
        input_ = std::make_unique<testsupport::InputInjector>(*controller_);
        frame(); // the driver's first frame after its set-up is not read
    }
    void TearDown() override {
        input_.reset();
        controller_.reset();
        prop_.reset();
        camera_.reset();
        if (scene_) scene_->getRootSceneNode()->removeAll();
        scene_.reset();
        screen_.reset();
        lumora::shutdownEngine();
    }

    std::vector<Pixel> frame() { return screen_->draw(*scene_); }
    // The pixel at a screen point, rows counted from the top.
    Pixel at(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const {
        return screen_->screen().at(pixels, x, kHeight - 1 - y);
    }

    gametest::ConstantsScope constants_{ConstantId::DragPlaneDistance};
    std::unique_ptr<testsupport::ColourQuadScreen> screen_;
    boost::intrusive_ptr<lumora::scene::CSceneManager> scene_;
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera_;
    boost::intrusive_ptr<testsupport::DrawingNode> prop_;
    std::unique_ptr<TouchFollowController> controller_;
    std::unique_ptr<testsupport::InputInjector> input_;
};

TEST_F(TouchFollowPixelsTest, ThePropShowsUnderTheFingerUntilItLifts) {
    std::vector<Pixel> pixels = frame();
    EXPECT_EQ(kBackground, at(pixels, kTouchX, kTouchY));
    input_->Began(kOtherX, kOtherY);
    input_->Moved(kTouchX, kTouchY);
    pixels = frame();
    EXPECT_EQ(kPropColour, at(pixels, kTouchX, kTouchY));
    EXPECT_EQ(kBackground, at(pixels, kOtherX, kOtherY)) << "it moved with the finger";
    input_->Ended(kTouchX, kTouchY);
    pixels = frame();
    EXPECT_EQ(kBackground, at(pixels, kTouchX, kTouchY));
}

TEST_F(TouchFollowPixelsTest, DisabledOrCancelledThePropStays) {
    input_->Began(kTouchX, kTouchY);
    input_->Cancelled(kTouchX, kTouchY);
    EXPECT_EQ(kPropColour, at(frame(), kTouchX, kTouchY));
    controller_->SetEnabled(false);
    input_->Ended(kTouchX, kTouchY);
    EXPECT_EQ(kPropColour, at(frame(), kTouchX, kTouchY));
}

} // namespace
