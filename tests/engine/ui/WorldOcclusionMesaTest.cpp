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

TEST_F(WorldOcclusionMesaTest, TheFillsAreUsedOnceTwoFramesAgreeAndTheyLeaveThePictureAsItWas) {
    DrawWhole(); // the driver's first frame after its set-up is not read
    const std::vector<Pixel> whole = DrawWhole();
    const Frame first = Draw();
    const Frame second = Draw();
    const Frame third = Draw();
    EXPECT_FALSE(first.occluded);
    EXPECT_FALSE(second.occluded) << "one frame's fills are not used yet";
    EXPECT_TRUE(third.occluded);
    EXPECT_FALSE(third.redrawn);
    EXPECT_TRUE(third.pixels == whole);
}

TEST_F(WorldOcclusionMesaTest, AChangedHudDrawsItsFrameAgainWithTheWorldWhole) {
    DrawWhole();
    for (int i = 0; i < 3; ++i)
        Draw();
    ShowTutorialArrow(200, 150, 0);
    const std::vector<Pixel> withArrow = DrawWhole();
    const Frame changed = Draw();
    EXPECT_TRUE(changed.occluded);
    EXPECT_TRUE(changed.redrawn) << "the arrow's fill is new";
    EXPECT_TRUE(changed.pixels == withArrow);
    const Frame next = Draw();
    EXPECT_FALSE(next.occluded) << "the new fills are used once two frames agree";
    EXPECT_FALSE(next.redrawn);
    EXPECT_TRUE(Draw().occluded);

    // An arrow moving every frame: never drawn twice, the world always whole.
    for (int i = 1; i <= 3; ++i) {
        SetTutorialArrowPosition(200.0f + float(i) * 10, 150);
        const std::vector<Pixel> moved = DrawWhole();
        const Frame moving = Draw();
        EXPECT_EQ(moving.occluded, i == 1) << i;
        EXPECT_EQ(moving.redrawn, i == 1) << i;
        EXPECT_TRUE(moving.pixels == moved) << i;
    }
}

} // namespace
