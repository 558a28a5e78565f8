#pragma once

#include "support/game/GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/MenuManager.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/MovieObjectFixture.h"

#include <string>

namespace gametest {

// The Game with a HUD of its own and, once a test asks, a menu manager on a root menu movie of the
// test's bytes under the running Flash player.
class MenuMovieFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game_->hud = new Hud();
    }
    void TearDown() override {
        GameFixture::TearDown();
        if (!playerStarted_) return;
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    void UseMenuMovie(const std::string& swf) {
        ConstantsTable::GetInstance().GetMutable(ConstantId::RootMenuMovie)->SetString(kMenuFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        playerStarted_ = true;
        host_.addFile(kMenuFile, swf);
        game_->menuManager = new MenuManager();
    }

    static constexpr char kMenuFile[] = "menu.swf";
    testsupport::PlumeRecordingHost host_;

private:
    bool playerStarted_ = false;
};

} // namespace gametest
