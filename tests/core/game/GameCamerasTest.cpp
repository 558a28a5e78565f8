/*
 * Follows one game mode through the life of its cameras: none before loading, the zoom camera
 * active in the scene once the load steps have run, one update, then removal. The fixture first
 * gives the game a scene with a plain camera already active, so the test can tell whether that
 * camera comes back when the mode goes.
 */
#include "support/game/GameFrameFixture.h"

#include "engine/camera/CameraManager.h"
#include "engine/camera/GameCamera.h"
#include "engine/camera/ZoomCamera.h"
#include "game/modes/MainWorldGameMode.h"

#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace {

class GameCamerasTest : public gametest::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        scene_ = new lumora::scene::CSceneManager(driver_, nullptr, new lumora::scene::CSceneGraphCuller());
        game_->UseScene(scene_.get());
        found_ = new lumora::scene::CCameraSceneNode(0, {}, lumora::core::vector3df(0, 0, 1), false);
        // Made active before any mode loads, since this is the camera the scene has to return to
        // at the end of the test.
        scene_->setActiveCamera(found_);
        game_->SetGameMode(nullptr);
        game_->FinishLoading();
    }

    boost::intrusive_ptr<lumora::scene::CSceneManager> scene_;
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> found_; // the scene's camera before any state
};

// The island's camera is the zoom camera, following a pivot at the constants' camera target.
TEST_F(GameCamerasTest, ALoadedStateDrawsThroughItsZoomCameraAndTakesItsCamerasAlongWhenItGoes) {
    auto* mode = new MainWorldGameMode(*game_);
    game_->SetGameMode(mode);
    EXPECT_EQ(mode->GetCameraManager(), nullptr) << "made by a loading step";
    while (!mode->IsLoaded())
        mode->LoadStep();
    ASSERT_NE(mode->GetCameraManager(), nullptr);
    // An owning pointer: the camera has to outlive the mode so that its parent and input
    // registration can still be read after SetGameMode(nullptr).
    const boost::intrusive_ptr<ZoomCamera> camera(mode->GetCameraManager()->GetZoomCamera());
    EXPECT_EQ(scene_->getActiveCamera(), camera.get());
    EXPECT_EQ(camera->getParent(), scene_->getRootSceneNode());
    ASSERT_NE(camera->GetTarget(), nullptr);
    EXPECT_EQ(camera->GetTarget(), mode->GetCameraManager()->GetGameCamera()->GetTarget());
    EXPECT_EQ(camera->GetTarget()->getPosition(), lumora::core::vector3df(0.0f, 0.0f, 0.0f));

    // Updated by the state: the camera stands its zoom back from the pivot.
    camera->setPosition(lumora::core::vector3df(50.0f, 50.0f, 50.0f));
    // One update has to carry the camera all the way from (50, 50, 50) to its back vector, as the
    // tolerance is only 0.0001.
    mode->Update(0.016f);
    const lumora::core::vector3df back = camera->GetBackVector();
    EXPECT_NEAR(camera->getPosition().getDistanceFrom(back), 0.0f, 1e-4f);

    game_->SetGameMode(nullptr);
    EXPECT_EQ(camera->getParent(), nullptr);
    EXPECT_FALSE(camera->isInputReceiverRegistered());
    EXPECT_EQ(scene_->getActiveCamera(), found_.get());
}

} // namespace
