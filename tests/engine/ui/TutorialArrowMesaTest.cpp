// The guide arrow of the shipped HUD drawn through the OpenGL ES 2.0 driver on the headless Mesa
// screen: the scripts' pixel point, sent as twips into the arrow's 1/20 container, is where its tip
// lands on the screen.
#include "HudMesaFixture.h"

#include "engine/ui/TutorialDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

// The arrow's fill in hud.txt ("rect 2 40"), and its side in movie pixels.
const Pixel kArrowColour{0xE0, 0x28, 0x90};
constexpr float kArrowSide = 48;
constexpr int kMovieWidth = 1024;
constexpr int kMovieHeight = 768;

class TutorialArrowMesaTest : public gametest::HudMesaFixture {
protected:
    std::vector<Pixel> Draw() {
        screen_->driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
        game_->GetHud()->Render();
        return screen_->read();
    }
    // Movie pixels to screen pixels: the 4:3 stage as wide as the screen, scaled to cover it.
    float Scale() const {
        return std::max(float(width_) / kMovieWidth, float(GetUiStageHeight(width_)) / kMovieHeight);
    }
    bool IsArrow(const std::vector<Pixel>& pixels, float movieX, float movieY) const {
        const Pixel pixel = screen_->at(pixels, int(movieX * Scale()), int(movieY * Scale()));
        return pixel == kArrowColour;
    }
};

TEST_F(TutorialArrowMesaTest, TheArrowsTipLandsOnTheScriptsPointTurnedByItsRotation) {
    ShowTutorialArrow(10, 15, 90);
    plume::CharacterHandle arrow = game_->GetHud()->GetMovie()->find("tutoarrow");
    EXPECT_FLOAT_EQ(200, arrow.getPosition().x);
    EXPECT_FLOAT_EQ(300, arrow.getPosition().y);
    EXPECT_DOUBLE_EQ(90, arrow.getMember("_rotation").toNumber());
    Draw(); // the driver's first frame after its set-up is not read
    const std::vector<Pixel> pixels = Draw();
    ASSERT_FALSE(pixels.empty());
    // Turned a quarter clockwise about its tip, the square lies left of and below (10, 15).
    const float inside = 4, side = kArrowSide - inside;
    EXPECT_TRUE(IsArrow(pixels, 10 - inside, 15 + inside)) << "just inside the tip";
    EXPECT_TRUE(IsArrow(pixels, 10 - inside, 15 + side)) << "the far edge below";
    EXPECT_FALSE(IsArrow(pixels, 10 + inside, 15 + inside)) << "right of the tip: unturned it would be here";
    EXPECT_FALSE(IsArrow(pixels, 10 - inside, 15 - inside)) << "above the tip";
    EXPECT_FALSE(IsArrow(pixels, 10 - inside, 15 + kArrowSide + inside)) << "below the square";

    HideTutorialArrow();
    EXPECT_FALSE(IsArrow(Draw(), 10 - inside, 15 + inside)) << "hidden";
}

} // namespace
