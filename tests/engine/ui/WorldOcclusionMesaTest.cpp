// The shipped HUD's opaque fills keeping a world out from under them, on the OpenGL ES 2.0 driver over
// the headless Mesa screen, frame by frame as the game draws: the world, the HUD, and the frame again
// without the fills when the HUD's differ from those drawn before the world.
#include "HudMesaFixture.h"

#include "engine/ui/TutorialDialogs.h"
#include "engine/ui/WorldOcclusion.h"
#include "lumora/video/material/MaterialRendererManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

const lumora::video::SColor kWorldColour(200, 40, 60, 255);

class WorldOcclusionMesaTest : public gametest::HudMesaFixture {
protected:
    struct Frame {
        bool occluded = false; // the fills went into the depth before the world
        bool redrawn = false;
        std::vector<Pixel> pixels;
    };

    void SetUp() override {
        HudMesaFixture::SetUp();
        lumora::video::IVideoDriver& driver = *screen_->driver();
        world_ = driver.getMaterialRendererManager().createDefaultMaterial(
            driver, lumora::video::EDR_UNLIT_NON_TEXTURED, true);
        ASSERT_TRUE(world_);
    }
    // The world's material before the driver goes.
    void TearDown() override {
        world_.reset();
        HudMesaFixture::TearDown();
    }
    void DrawWorldAndHud() {
        lumora::video::IVideoDriver& driver = *screen_->driver();
        driver.setMaterial(world_, nullptr);
        driver.drawFullScreenQuad(kWorldColour, kWorldColour, kWorldColour, kWorldColour);
        driver.flushBatch();
        game_->GetHud()->Render();
    }
    void Clear() { screen_->driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH); }
    Frame Draw() {
        Frame frame;
        Clear();
        frame.occluded = occlusion_.DrawBeforeWorld(*screen_->driver());
        occlusion_.BeginInterface();
        DrawWorldAndHud();
        frame.redrawn = occlusion_.EndInterface(frame.occluded);
        if (frame.redrawn) {
            Clear();
            DrawWorldAndHud();
        }
        frame.pixels = screen_->read();
        return frame;
    }
    // The frame as drawn with the world whole.
    std::vector<Pixel> DrawWhole() {
        Clear();
        DrawWorldAndHud();
        return screen_->read();
    }

    boost::intrusive_ptr<lumora::video::CMaterial> world_;
    WorldOcclusion occlusion_;
};

TEST_F(WorldOcclusionMesaTest, FillsThatStoodStillAreUsedAndLeaveThePictureAsItWas) {
    DrawWhole(); // the driver's first frame after its set-up is not read
    const std::vector<Pixel> whole = DrawWhole();
    for (int i = 0; i <= WorldOcclusion::kSteadyFrames; ++i)
        EXPECT_FALSE(Draw().occluded) << "frame " << i << ": not steady yet";
    const Frame steady = Draw();
    EXPECT_TRUE(steady.occluded);
    EXPECT_FALSE(steady.redrawn);
    EXPECT_TRUE(steady.pixels == whole);
}

TEST_F(WorldOcclusionMesaTest, AFillThatMovesAwayDrawsItsFrameAgainAndNeitherAMovingOneNorItsPlaceIsUsed) {
    DrawWhole();
    ShowTutorialArrow(200, 150, 0);
    for (int i = 0; i <= WorldOcclusion::kSteadyFrames; ++i)
        Draw();
    SetTutorialArrowPosition(220, 150);
    const std::vector<Pixel> moved = DrawWhole();
    const Frame away = Draw();
    EXPECT_TRUE(away.occluded);
    EXPECT_TRUE(away.redrawn) << "the steady arrow's triangles are gone";
    EXPECT_TRUE(away.pixels == moved);

    for (int i = 1; i <= 3; ++i) {
        SetTutorialArrowPosition(220.0f + float(i) * 10, 150);
        const std::vector<Pixel> now = DrawWhole();
        const Frame moving = Draw();
        EXPECT_TRUE(moving.occluded) << i << ": the rest of the HUD stands still";
        EXPECT_FALSE(moving.redrawn) << i << ": the moving arrow is not used";
        EXPECT_TRUE(moving.pixels == now) << i;
    }

    // Back where it went missing and resting there, it is not used: a bobbing icon draws no frame twice.
    SetTutorialArrowPosition(200, 150);
    for (int i = 0; i <= WorldOcclusion::kSteadyFrames; ++i)
        Draw();
    SetTutorialArrowPosition(220, 150);
    const std::vector<Pixel> again = DrawWhole();
    const Frame bobbed = Draw();
    EXPECT_FALSE(bobbed.redrawn) << "its place is distrusted";
    EXPECT_TRUE(bobbed.pixels == again);
}

} // namespace
