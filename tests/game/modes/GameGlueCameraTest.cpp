// The menu code's camera helpers on the current state's cameras: the flight to a placed camera and the
// zoom camera's scrolling at the screen edges.
#include "game/GameSceneFixture.h"

#include "engine/camera/CameraManager.h"
#include "engine/camera/FlyCamera.h"
#include "engine/camera/TransitionCamera.h"
#include "game/modes/CurrentModeQueries.h"
#include "game/modes/MainWorldGameMode.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

// The window size SetUp gives the game. The edge cases derive their points from it: the middle is
// (500, 400), and the far edges are x = 999 and y = 799.
constexpr int32_t kScreenWidth = 1000, kScreenHeight = 800;

// Each test starts without a state, so the helpers are first called with nothing to act on. Home()
// then installs a state, and the same helpers work on that state's cameras.
class GameGlueCameraTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->setWindowMetrics(kScreenWidth, kScreenHeight, 1.0f);
    }
    void TearDown() override {
        game_->SetGameMode(nullptr);
        GameSceneFixture::TearDown();
    }
    // Makes a home state with cameras the game's current one, which is where the helpers look. The
    // raw pointer goes to the game: nothing here deletes it, and TearDown takes it out with
    // SetGameMode(nullptr). The returned manager belongs to that state and must not be used after
    // it.
    CameraManager& Home() {
        auto* home = new MainWorldGameMode(*game_);
        home->CreateCameras();
        game_->SetGameMode(home);
        return *home->GetCameraManager();
    }
    // A camera placed in the scene, looking level along z.
    static boost::intrusive_ptr<FlyCamera> PlacedCamera() {
        boost::intrusive_ptr<FlyCamera> goal(new FlyCamera());
        goal->setPosition(lumora::core::vector3df(0.0f, 20.0f, 0.0f));
        goal->setTarget(lumora::core::vector3df(0.0f, 20.0f, 10.0f));
        // Position and target were set without a frame being drawn, so the absolute transformation
        // is brought up to date before the camera serves as a goal.
        goal->updateAbsoluteTransformation();
        return goal;
    }
};

TEST_F(GameGlueCameraTest, TheSequenceFliesToAPlacedCameraAndANodeOfAnotherKindStartsNothing) {
    boost::intrusive_ptr<lumora::scene::ISceneNode> plain(new lumora::scene::CEmptySceneNode(1));
    StartCameraSequence(plain.get(), 0.4f, 0.003f, 0.3f); // no state: nothing to fly
    CameraManager& cameras = Home();
    // The same node as before, now with a state present, so only its kind can be the reason that
    // nothing starts.
    StartCameraSequence(plain.get(), 0.4f, 0.003f, 0.3f);
    StartCameraSequence(nullptr, 0.4f, 0.003f, 0.3f);
    EXPECT_FALSE(cameras.IsTransitionActive());

    const boost::intrusive_ptr<FlyCamera> goal = PlacedCamera();
    StartCameraSequence(goal.get(), 0.4f, 0.003f, 0.3f);
    EXPECT_TRUE(cameras.IsTransitionActive());
    // The scene is viewed through the transition camera during the flight, not through the goal
    // itself.
    EXPECT_EQ(scene_->getActiveCamera(), cameras.GetTransitionCamera());
}

TEST_F(GameGlueCameraTest, TheAnimatedCameraIsTheOneTheSequenceMovesAndNoneWithoutAState) {
    EXPECT_EQ(GetAnimatedCamera(), nullptr);
    CameraManager& cameras = Home();
    ASSERT_NE(GetAnimatedCamera(), nullptr);
    EXPECT_EQ(GetAnimatedCamera(), cameras.GetTransitionCamera());
    const boost::intrusive_ptr<FlyCamera> goal = PlacedCamera();
    StartCameraSequence(goal.get(), 0.4f, 0.003f, 0.3f);
    EXPECT_EQ(scene_->getActiveCamera(), GetAnimatedCamera());
}

TEST_F(GameGlueCameraTest, APointNearAnEdgeScrollsUntilStoppedAndTheMiddleDoesNot) {
    UpdateEdgeScrolling(1, 1); // no state: nothing to mark
    EXPECT_FALSE(IsEdgeScrolling());
    Home();
    struct Case {
        int32_t x, y;
        bool scrolls;
    };
    // The scrolling points move one axis to an edge and keep the other in the middle, so that each
    // of the four edges is tested by itself.
    const Case cases[] = {{kScreenWidth / 2, kScreenHeight / 2, false},
                          {1, kScreenHeight / 2, true},
                          {kScreenWidth - 1, kScreenHeight / 2, true},
                          {kScreenWidth / 2, 1, true},
                          {kScreenWidth / 2, kScreenHeight - 1, true}};
    for (const Case& c : cases) {
        UpdateEdgeScrolling(c.x, c.y);
        EXPECT_EQ(IsEdgeScrolling(), c.scrolls) << c.x << ", " << c.y;
        // Stopping in each round also keeps a scrolling point from leaving its state to the next
        // one.
        StopEdgeScrolling();
        EXPECT_FALSE(IsEdgeScrolling());
    }
}

} // namespace
