// The shipped HUD's opaque fills keeping a world out from under them, on the OpenGL ES 2.0 driver over
// the headless Mesa screen, frame by frame as the game draws: the world, the HUD, and the frame again
// without the fills when the HUD's differ from those drawn before the world.
#include "plume/PlumeScreen.h"
#include "support/game/GameFixture.h"
#include "support/game/SampleMovies.h"

#include "engine/ui/TutorialDialogs.h"
#include "engine/ui/UiMovie.h"
#include "engine/ui/WorldOcclusion.h"
#include "lumora/EngineEnvironment.h"
#include "lumora/video/material/MaterialRendererManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

// The phone's landscape picture.
constexpr int kPhoneWidth = 960, kPhoneHeight = 640;
const lumora::video::SColor kWorldColour(200, 40, 60, 255);

class WorldOcclusionMesaTest : public gametest::GameFixture {
protected:
    struct Frame {
        bool occluded = false; // the fills went into the depth before the world
        bool redrawn = false;
        std::vector<Pixel> pixels;
    };

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(lumora::initEngine());
        game_->setWindowMetrics(kPhoneWidth, kPhoneHeight, 1.0f);
        movies_ = std::make_unique<gametest::SampleMovies>(*game_);
        int32_t width = 0, height = 0;
        GetUiScreenSize(&width, &height);
        screen_ = std::make_unique<plumetest::PlumeScreen>();
        ASSERT_TRUE(screen_->start(width, height, lumora::video::SColor(255, 0, 0, 0)));
        lumora::video::IVideoDriver& driver = *screen_->driver();
        world_ = driver.getMaterialRendererManager().createDefaultMaterial(
            driver, lumora::video::EDR_UNLIT_NON_TEXTURED, true);
        ASSERT_TRUE(world_);
    }
    // As the tutorial arrow's test: the movies first, then the render handler, then the Game.
    void TearDown() override {
        delete game_->hud;
        game_->hud = nullptr;
        delete game_->menuManager;
        game_->menuManager = nullptr;
        world_.reset();
        screen_.reset();
        GameFixture::TearDown();
        movies_.reset();
        lumora::shutdownEngine();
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

    std::unique_ptr<gametest::SampleMovies> movies_;
    std::unique_ptr<plumetest::PlumeScreen> screen_;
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
