#pragma once
// The shipped HUD and menus on a Game, drawn through the OpenGL ES 2.0 driver over the headless Mesa
// screen, landscape on the phone's 960 by 640.
#include "plume/PlumeScreen.h"
#include "support/game/GameFixture.h"
#include "support/game/SampleMovies.h"

#include "engine/ui/UiMovie.h"
#include "lumora/EngineEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace gametest {

class HudMesaFixture : public GameFixture {
protected:
    static constexpr int kPhoneWidth = 960, kPhoneHeight = 640;

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(lumora::initEngine());
        game_->setWindowMetrics(kPhoneWidth, kPhoneHeight, 1.0f);
        movies_ = std::make_unique<SampleMovies>(*game_);
        GetUiScreenSize(&width_, &height_);
        screen_ = std::make_unique<plumetest::PlumeScreen>();
        ASSERT_TRUE(screen_->start(width_, height_, lumora::video::SColor(255, 0, 0, 0)));
    }
    // The movies go before the render handler that drew them, and the handler before the Game, whose
    // end would shut the player down with the screen's handler still installed.
    void TearDown() override {
        delete game_->hud;
        game_->hud = nullptr;
        delete game_->menuManager;
        game_->menuManager = nullptr;
        screen_.reset();
        GameFixture::TearDown();
        movies_.reset();
        lumora::shutdownEngine();
    }

    std::unique_ptr<SampleMovies> movies_;
    std::unique_ptr<plumetest::PlumeScreen> screen_;
    int32_t width_ = 0, height_ = 0;
};

} // namespace gametest
