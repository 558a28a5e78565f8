#pragma once

#include "GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/ui/common/NativeRegistration.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/MovieObjectFixture.h"
#include "support/SampleMenus.h"

#include <string>

namespace gametest {

// The player started on a recording host and the Game's HUD and menus on the shipped sample movies
// (with the menu movies the root one loads), their natives registered when asked for. Made after the
// Game and gone after it: the player outlives the movies.
class SampleMovies {
public:
    explicit SampleMovies(OpenGame& game, bool withNatives = false) {
        ConstantsTable::GetInstance().GetMutable(ConstantId::HudMovie)->SetString(kHudFile);
        ConstantsTable::GetInstance().GetMutable(ConstantId::RootMenuMovie)->SetString(kMenuFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        host_.addFile(kHudFile, testsupport::sampleMenuMovie("hud.txt"));
        host_.addFile(kMenuFile, testsupport::sampleMenuMovie("menu_root.txt"));
        for (const char* menu : {"BagMenu", "HardCashShopMenu"})
            host_.addFile(std::string(menu) + ".swf",
                          testsupport::sampleMenuMovie((std::string(menu) + ".txt").c_str()));
        // The new movies' first frame may ask the game for its HUD and menus: none until they are made.
        delete game.hud;
        game.hud = nullptr;
        game.hud = new Hud(withNatives ? &RegisterHudNatives : nullptr);
        delete game.menuManager;
        game.menuManager = nullptr;
        game.menuManager = new MenuManager(withNatives ? &RegisterMenuNatives : nullptr);
    }
    ~SampleMovies() {
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    // The Game's menus on another movie.
    void ReplaceMenus(OpenGame& game, const std::string& swf) {
        host_.addFile(kMenuFile, swf);
        delete game.menuManager;
        game.menuManager = new MenuManager();
    }
    // A menu movie the root one loads ("BagMenu.swf", ...) with other bytes.
    void ReplaceMenuMovie(const std::string& file, const std::string& swf) { host_.addFile(file, swf); }
    SampleMovies(const SampleMovies&) = delete;
    SampleMovies& operator=(const SampleMovies&) = delete;
    // What the movies asked the host for.
    const testsupport::PlumeRecordingHost& Host() const { return host_; }

private:
    static constexpr char kHudFile[] = "hud.swf";
    static constexpr char kMenuFile[] = "menu_root.swf";
    testsupport::PlumeRecordingHost host_;
};

} // namespace gametest
