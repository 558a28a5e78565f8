#pragma once

#include "game/GameSceneFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "game/data/ManagerRegistry.h"
#include "lumora/io/TwfFileSystem.h"
#include "plume/fx/FlashFX.h"
#include "support/SampleMenuMovies.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gametest {

// A game whose islands load step by step, with the shipped root menu movie's loading screen and the
// sample texts when a test asks for them.
class IslandLoaderFixture : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        ResetLoadingScreenState();
    }
    void TearDown() override {
        game_->SetLocalizationService(nullptr);
        game_->GetManagers().ClearInstances();
        ResetLoadingScreenState();
        GameSceneFixture::TearDown();
        menuPlayer_.reset();
    }
    // The shipped root menu movie as the game's menus, whose loading screen the tests read.
    void UseSampleMenus() {
        ConstantsTable::GetInstance().GetMutable(ConstantId::RootMenuMovie)->SetString(kMenuFile);
        menuPlayer_ = std::make_unique<testsupport::SampleMenuPlayer>(kMenuFile);
        delete game_->menuManager;
        game_->menuManager = new MenuManager();
    }
    // The sample data's English texts.
    void UseSampleTexts() {
        twf::Fs dataFolder;
        dataFolder.setBundlePath((environment_.bundlePath() + "/data/").c_str());
        texts_ = new LocalizationService();
        texts_->SetFileSystem(new lumora::io::CTwfFileSystem(dataFolder));
        ASSERT_TRUE(texts_->LoadLanguage(LANGUAGE_ENGLISH));
        game_->SetLocalizationService(texts_.get());
    }
    std::string DlcName() const { return testsupport::clipText(menus(), "menu_loadingScreen.dlc.current"); }
    int DlcProgress() const { return testsupport::clipFrame(menus(), "menu_loadingScreen.dlc.loading"); }
    plume::FlashFX* menus() const { return game_->menuManager ? game_->menuManager->GetMovie() : nullptr; }
    static void SetBatching(bool on) {
        ConstantsTable::GetInstance().GetMutable(ConstantId::StaticBatching)->SetInt(on ? 1 : 0);
    }
    void FinishStartup() {
        while (!game_->mainSteps.IsFinished())
            game_->mainSteps.Skip();
    }

    static constexpr char kMenuFile[] = "menu_root.swf";
    std::unique_ptr<testsupport::SampleMenuPlayer> menuPlayer_;
    boost::intrusive_ptr<LocalizationService> texts_;
};

} // namespace gametest
