/*
 * Runs whole frames of the game on a scene manager with doubles around it, and checks how the
 * scene is animated, drawn and projected to the screen. The fixture gives the game a camera and
 * one animated cube; the tests drive frame() and read the steps the animator was given, the
 * distance the cube moved and the shared call log. A time step is measured in one update and used
 * by the next, so SetUp runs one update ahead and clears those traces afterwards. The last test
 * adds a HUD and a renderer that share a list of occluders.
 */
#include "support/game/GameFrameFixture.h"

#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/ShapeMeshBuilder.h"
#include "lumora/scene/StaticMeshSceneNode.h"
#include "plume/render/FrameOccluders.h"
#include "support/EngineDoubles.h"
#include "support/PlumeNullRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gametest::CallLog;

// Moves its node along x by one unit per millisecond it is given.
class SlideAnimator : public lumora::scene::ISceneNodeAnimator {
public:
    void animateNode(lumora::scene::ISceneNode* node, uint32_t timeMs) override {
        // The step is noted as well as applied, because a step of 0 ms would leave the node in
        // place but still show up here.
        steps.push_back(timeMs);
        lumora::core::vector3df position = node->getPosition();
        position.X += static_cast<float>(timeMs);
        node->setPosition(position);
    }
    boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> createClone() override {
        return new SlideAnimator();
    }
    std::vector<uint32_t> steps;
};

// The player's handler with the occluders the HUD double fills.
class OccluderRecordingRenderer : public testsupport::PlumeNullRenderer {
public:
    // The list lives inside the renderer, so a HUD that holds a reference to it has to be deleted
    // first.
    plume::FrameOccluders* getFrameOccluders() override { return &occluders; }
    plume::FrameOccluders occluders;
};

// A HUD whose drawing is one opaque fill over the screen's left edge, `width` wide in normalised device
// coordinates.
class FillingHud : public gametest::RecordingHud {
public:
    FillingHud(CallLog& log, plume::FrameOccluders& occluders) : RecordingHud(log), occluders_(occluders) {}
    void Render() override {
        RecordingHud::Render();
        plume::Vertex corners[4];
        // Normalised coordinates span 2 across the screen, so a width of 0.5 fills x from -1 to
        // -0.5, a quarter of the picture. Two corners at y = -1 come before the two at y = 1, the
        // order in which a strip of four makes two triangles.
        const float xs[4] = {-1, -1 + width, -1, -1 + width}, ys[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = xs[i];
            corners[i].y = ys[i];
        }
        const uint16_t strip[4] = {0, 1, 2, 3};
        if (occluders_.isRecording()) occluders_.add(corners, strip, 4, true, lumora::core::matrix4());
    }
    float width = 0.5f;

private:
    plume::FrameOccluders& occluders_;
};

// The game's scene manager holds a camera looking down +z and one cube with an animator.
class GameSceneTest : public gametest::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        scene_ = new lumora::scene::CSceneManager(driver_, nullptr, new lumora::scene::CSceneGraphCuller());
        game_->UseScene(scene_.get());
        loadWithDoubles();
        // The loaded home island takes its scene with it.
        game_->SetGameMode(mode_ = new gametest::RecordingGameMode(*game_, log_));
        camera_ = new lumora::scene::CCameraSceneNode(0, lumora::core::vector3df(0, 0, 0),
                                                      lumora::core::vector3df(0, 0, 100), false);
        scene_->getRootSceneNode()->addChild(camera_);
        scene_->setActiveCamera(camera_);
        boost::intrusive_ptr<lumora::scene::CMesh> cube =
            lumora::scene::buildCubeMesh(0, *driver_, 1, lumora::video::EBU_NONE);
        cube->setMaterial(0, testsupport::makeNamedMaterial("stone"), nullptr);
        // The cube stands on the camera's axis, 20 units ahead, so it is in view and gets drawn.
        cube_ = new lumora::scene::CStaticMeshSceneNode(cube, 0, lumora::core::vector3df(0, 0, 20),
                                                        lumora::core::quaternion(),
                                                        lumora::core::vector3df(1, 1, 1));
        scene_->getRootSceneNode()->addChild(cube_);
        animator_ = new SlideAnimator();
        cube_->addAnimator(animator_);
        // The frame timer measures 25 ms between the frames.
        boost::intrusive_ptr<lumora::CTimer> timer(new lumora::CTimer());
        timer->setTime(0);
        ASSERT_TRUE(game_->GetFrameTimer().Init(timer));
        clock_.advance(kFrameMs);
        // The cube may move during this update, so the traces are cleared and start_ is read after
        // it, not before.
        game_->update(); // measures the step for the next frame
        animator_->steps.clear();
        log_.clear();
        start_ = cube_->getPosition().X;
    }
    void TearDown() override {
        // The game was handed the raw pointer of scene_, so it lets go of the scene before the
        // base fixture's teardown runs.
        game_->UseScene(nullptr);
        GameFrameFixture::TearDown();
    }

    // Distance since the end of SetUp, not since the last frame: movement in an earlier frame of a
    // test stays visible in later checks.
    float moved() const { return cube_->getPosition().X - start_; }
    bool logged(const std::string& call) const {
        return std::find(log_.begin(), log_.end(), call) != log_.end();
    }

    static constexpr uint64_t kFrameMs = 25;
    boost::intrusive_ptr<lumora::scene::CSceneManager> scene_;
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> cube_;
    boost::intrusive_ptr<SlideAnimator> animator_;
    gametest::RecordingGameMode* mode_ = nullptr;
    float start_ = 0.0f;
};

TEST_F(GameSceneTest, AFrameAnimatesTheSceneByItsTimeAndDrawsItBetweenTheSceneBrackets) {
    frame();
    // The braces make a vector of one element, 25, so animating the cube twice in a frame would
    // fail as well.
    EXPECT_EQ(animator_->steps, std::vector<uint32_t>{kFrameMs});
    EXPECT_FLOAT_EQ(moved(), float(kFrameMs));
    EXPECT_EQ(log_, (CallLog{"framework", "mode update", "hud update", "menu update", "clear 7",
                             "begin scene", "draw", "mode overlay", "mode scene", "end scene", "hud render",
                             "menu render", "swap"}));
}

TEST_F(GameSceneTest, APausedFrameMovesAndDrawsNothing) {
    game_->Pause();
    frame();
    EXPECT_TRUE(animator_->steps.empty());
    EXPECT_FLOAT_EQ(moved(), 0.0f);
    EXPECT_FALSE(logged("draw"));
    game_->Resume(); // the paused state is the process's
}

// Three reasons to stand still are tried in turn: the mode pauses its simulation, a full screen
// menu is counted, and there is no mode. The last check shows that the animator was not called in
// any of the three frames, not even with a step of 0.
TEST_F(GameSceneTest, TheSceneStandsStillWhileTheStateHoldsItsCharactersOrAMenuCoversIt) {
    mode_->SetSimulationPaused(true);
    frame();
    EXPECT_FLOAT_EQ(moved(), 0.0f);
    EXPECT_TRUE(logged("draw")); // still drawn
    mode_->SetSimulationPaused(false);
    game_->fullScreenMenus = 1;
    frame();
    EXPECT_FLOAT_EQ(moved(), 0.0f);
    game_->SetGameMode(nullptr);
    frame();
    EXPECT_FLOAT_EQ(moved(), 0.0f);
    EXPECT_TRUE(animator_->steps.empty());
}

TEST_F(GameSceneTest, WorldToScreenGivesTheCollidersPixelOfTheActiveCamera) {
    frame(); // the camera takes its place for the frame
    lumora::core::vector2di pixel;
    game_->WorldToScreen(pixel,
                         lumora::core::vector3df(0, 0, 50)); // on the camera's axis: the screen's centre
    // The centre at 320, 480 belongs to a picture of 640 by 960.
    EXPECT_EQ(pixel, lumora::core::vector2di(320, 480));
    const lumora::core::vector3df aside(3, -2, 40);
    game_->WorldToScreen(pixel, aside);
    EXPECT_EQ(pixel, scene_->getSceneCollisionManager()->projectToScreen(aside, camera_.get()));
    // Guards the comparison above, which would also hold if both sides answered the centre for any
    // point.
    EXPECT_NE(pixel, lumora::core::vector2di(320, 480));
    game_->WorldToScreen(pixel, lumora::core::vector3df(0, 0, -5));
    EXPECT_EQ(pixel, lumora::core::vector2di(-10000, -10000)); // behind the camera
    scene_->setActiveCamera(nullptr);
    game_->WorldToScreen(pixel, lumora::core::vector3df(0, 0, 50));
    // Without an active camera the answer is -1000, which callers can tell from the -10000 of a
    // point behind the camera.
    EXPECT_EQ(pixel, lumora::core::vector2di(-1000, -1000));
}

// A fill that has stood still for enough frames lets the world under it be left out. When the HUD
// then draws a smaller fill, the strip it gave up has no world behind it, and the frame is drawn a
// second time before the swap.
TEST_F(GameSceneTest, AFrameWhoseHudLostASteadyFillOverItsWorldIsDrawnAgain) {
    OccluderRecordingRenderer renderer;
    auto* hud = new FillingHud(log_, renderer.occluders);
    // The game keeps its HUD by raw pointer, so the old one is freed here before the new one takes
    // its place.
    delete game_->hud;
    game_->hud = hud;
    const CallLog once = {"framework",  "mode update", "hud update", "menu update",
                          "clear 7",    "begin scene", "draw",       "mode overlay",
                          "mode scene", "end scene",   "hud render"};
    // The second pass repeats the drawing alone: no framework call and no updates, so the game's
    // time does not advance twice. The swap comes once, at the very end.
    const CallLog again = {"menu render", "clear 7",   "begin scene", "draw",        "mode overlay",
                           "mode scene",  "end scene", "hud render",  "menu render", "swap"};
    CallLog twice = once;
    twice.insert(twice.end(), again.begin(), again.end());
    CallLog single = once;
    single.insert(single.end(), {"menu render", "swap"});
    // Runs kSteadyFrames + 2 frames with the same fill, enough for it to count as steady; none of
    // them may be drawn twice.
    for (int i = 0; i <= WorldOcclusion::kSteadyFrames + 1; ++i) {
        log_.clear();
        frame();
        EXPECT_EQ(log_, single) << "frame " << i << ": the same fills";
    }
    // The fill now ends at x = -0.75 instead of -0.5, which uncovers the strip between the two.
    hud->width = 0.25f;
    log_.clear();
    frame();
    EXPECT_EQ(log_, twice) << "the world under the fill's lost part is drawn again";
    log_.clear();
    frame();
    EXPECT_EQ(log_, single) << "the new fill is not used before it stands still";
    // The pointer is cleared so that the game is not left with a deleted HUD, and the HUD goes
    // while the local renderer it refers to still exists.
    game_->hud = nullptr;
    delete hud;
}

} // namespace
