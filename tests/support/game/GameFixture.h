#pragma once

#include "GameDoubles.h"

#include "support/AppFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace gametest {

// The Game with the save, event and reset operations open to the tests.
class OpenGame : public TestGame {
public:
    using Game::ChangeGameState;
    using Game::CheckPromotionEnd;
    using Game::CheckSaveGame;
    using Game::friendManager;
    using Game::gameAudio;
    using Game::gameStateKind;
    using Game::hasSavedIsland;
    using Game::lastSaveTime;
    using Game::OnDeveloperKey;
    using Game::OnSystemEvent;
    using Game::pauseTime;
    using Game::playerProfile;
    using Game::quitAfterMessageBox;
    using Game::ReadSaveFile;
    using Game::requestedPackName;
    using Game::Reset;
    using Game::restoreCloudSaveOnLoad;
    using Game::RunDeferredRequests;
    using Game::saveFiles;
    using Game::saveLock;
    using Game::shop;
    using Game::stateChangeKind;
    using Game::stateChangePending;
    using Game::timeAway;
    using Game::UpdateLoaded;
    using Game::Wipe;
    using twf::App::setWindowMetrics;
};

// A Game over the sample data: the constants loaded from the bundle and a documents folder of the
// test's own, where the save file goes.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string DocumentsFile(const std::string& name) const { return documents_.documents() + name; }
    bool Exists(const std::string& path) const;

    testsupport::AppEnvironment environment_;
    testsupport::TempDir documents_;
    OpenGame* game_ = nullptr;
};

} // namespace gametest
