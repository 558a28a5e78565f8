// Saving and loading the player's game. Nothing is saved while the lock is held: from construction to
// the last loading step, during the tutorial and while a new gameplay state loads.
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "core/version/VersionStrings.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/data/CloudSaveGlue.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/save/CoreRecords.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/Inventory.h"
#include "game/economy/Lottery.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/goals/AchievementList.h"
#include "game/goals/GoalManager.h"
#include "game/modes/GameMode.h"
#include "game/social/MailInbox.h"
#include "twf/fs/FileStream.h"
#include "twf/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kLoadAttempts = 5;
constexpr int kFatalLoadExitStatus = 1;
constexpr char kPreparedLayout[] = "data/itemsBuildings.sav";
constexpr int kOptionFlagASwitch = 8; // entry 9 of the switches

// The home island's bought tiles; without the home island an empty record keeps stream 1's layout.
void saveLandTiles(const GameMode* mode, SaveArchive& archive) {
    if (const auto* home = HomeIslandControlsOf(mode))
        home->SaveLandTiles(archive);
    else
        LandTileMap(nullptr).Save(archive);
}

// Without the home island the record is read past and kept nowhere.
void loadLandTiles(GameMode* mode, SaveArchive& archive) {
    if (auto* home = HomeIslandControlsOf(mode)) {
        home->LoadLandTiles(archive);
        return;
    }
    LandTileMap none(nullptr);
    none.Load(archive);
}

// The records of stream 1 between the time and the usage timers, by the builds that wrote them: the
// current one first.
struct Stream1Layout {
    bool landTiles;
    bool campaign;
    bool lottery;
};
constexpr Stream1Layout kStream1Layouts[] = {
    {true, true, true}, {true, true, false}, {true, false, false}, {false, false, false}};

// The goal record, then the achievement list.
void saveGoals(const GoalManager& goals, const AchievementList& achievements, SaveArchive& archive) {
    goals.Save(archive);
    achievements.Save(archive);
}

} // namespace

void Game::LockSave() {
    if (saveLock <= 0) --saveLock;
}

bool Game::UnlockSave() {
    if (saveLock < 0) ++saveLock;
    return true;
}

// Deferred requests are merged into one save written by the frame once the delay has passed.
void Game::SaveGame(bool now, bool upload) {
    if (saveLock != 0) return;
    if (!now) {
        ++pendingSaves;
        return;
    }
    pendingSaves = 0;
    lastSaveTime = std::time(nullptr);
    if (gameStateKind == 0) {
        SaveArchive archive(true);
        WriteRecords(archive);
        WriteSave(archive, upload);
        return;
    }
    // A visit keeps the home island's streams as they are and replaces the profile and the goals.
    SaveArchive archive(false);
    if (!ReadSaveFile(archive)) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "Save during a visit skipped: the save cannot be read\n");
        return;
    }
    archive.BeginWrite();
    archive.Apply(SaveArchive::Stream5).Apply(SaveArchive::ClearStream);
    if (playerProfile) playerProfile->Save(archive);
    archive.Apply(SaveArchive::Stream6).Apply(SaveArchive::ClearStream);
    saveGoals(goals, achievements, archive);
    WriteSave(archive, false);
}

void Game::WriteRecords(SaveArchive& archive) {
    archive.Apply(SaveArchive::Stream1);
    packManager.Save(archive);
    archive.WriteTime(std::time(nullptr));
    archive.Apply(SaveArchive::Stream5);
    if (playerProfile) playerProfile->Save(archive);
    archive.Apply(SaveArchive::Stream1);
    saveLandTiles(gameMode, archive);
    managers.Save(archive);
    archive.Apply(SaveArchive::Stream1);
    campaign.Save(archive);
    lottery.Save(archive);
    usageTimers.Save(archive);
    inbox.Save(archive);
    GetGameVersion(options.version); // the record names the program that wrote it
    archive.Apply(SaveArchive::Stream4) << options;
    archive.Apply(SaveArchive::Stream6);
    saveGoals(goals, achievements, archive);
}

bool Game::ReadRecords(SaveArchive& archive, time_t& savedTime) {
    archive.Apply(SaveArchive::Stream1);
    packManager.Load(archive);
    archive.ReadTime(savedTime);
    archive.Apply(SaveArchive::Stream5);
    if (playerProfile) playerProfile->Load(archive);
    archive.Apply(SaveArchive::Stream1);
    const SaveArchive::ReadMark beforeLandTiles = archive.MarkRead();
    HomeIslandControls* home = HomeIslandControlsOf(gameMode);
    const LandTileMap tilesBefore = home ? home->GetLandTiles() : LandTileMap(nullptr);
    const int32_t unlockedBefore = campaign.GetUnlockedIndex();
    const Lottery lotteryBefore = lottery;
    const UsageTimers timersBefore = usageTimers;
    // Older saves lack the lottery's block, older ones the campaign's index too, and older still the
    // land tiles: stream 1 then does not end where its records do, and is read again in the next older
    // layout, keeping what was not saved.
    for (const Stream1Layout& layout : kStream1Layouts) {
        archive.ReturnTo(beforeLandTiles);
        if (home) home->GetLandTiles() = tilesBefore;
        campaign.SetUnlockedIndex(unlockedBefore);
        lottery = lotteryBefore;
        usageTimers = timersBefore;
        if (layout.landTiles) loadLandTiles(gameMode, archive);
        if (layout.campaign) campaign.Load(archive);
        if (layout.lottery) lottery.Load(archive);
        usageTimers.Load(archive);
        inbox.Load(archive);
        if (beforeLandTiles.readError || archive.IsCurrentStreamReadToEnd()) break;
    }
    const bool islandRead = !managers.Load(archive).HasReadError();
    archive.Apply(SaveArchive::Stream4) >> options;
    archive.Apply(SaveArchive::Stream6);
    goals.Load(archive);
    achievements.Load(archive);
    return islandRead;
}

// Playing on would save an empty island over the player's monsters and items: the save is kept aside
// first. Loading a bag adds to it, hence the bag of before.
bool Game::ReadBackupRecords(SaveArchive& save, const Inventory& bagBefore, time_t& savedTime) {
    CloudSaveGlue& glue = SaveFiles();
    const std::string saveName = glue.SaveName();
    glue.SetAside(saveName);
    SaveArchive backup(false);
    if (glue.ReadBackup(backup)) {
        backup.Reset();
        if (playerProfile) playerProfile->GetInventory() = bagBefore;
        if (ReadRecords(backup, savedTime)) {
            glue.UseBackup();
            twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                      "Error: the island of %s does not read: the backup %s is loaded instead\n",
                      saveName.c_str(), CloudSaveGlue::BackupName());
            return true;
        }
        glue.SetAside(CloudSaveGlue::BackupName());
    }
    twf::logf(twf::kStandardError, twf::LogSeverity::Error,
              "Error: the island of %s does not read, nor that of a backup: a new island is laid out\n",
              saveName.c_str());
    save.Reset();
    if (playerProfile) playerProfile->GetInventory() = bagBefore;
    ReadRecords(save, savedTime);
    return false;
}

CloudSaveGlue& Game::SaveFiles() {
    if (!saveFiles) saveFiles.emplace();
    return *saveFiles;
}

bool Game::WriteSave(const SaveArchive& archive, bool upload) {
    const bool written = SaveFiles().Save(archive, upload);
    // A run watched from outside knows from this line that its progress is on disk.
    if (written) twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "Game saved\n");
    return written;
}

bool Game::ReadSaveFile(SaveArchive& archive) {
    for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
        if (SaveFiles().Load(archive, restoreCloudSaveOnLoad)) {
            restoreCloudSaveOnLoad = false;
            return true;
        }
    }
    return false;
}

// Playing on without the save would overwrite it with a new game: the program ends instead.
void Game::ReadSave(SaveArchive& archive) {
    if (ReadSaveFile(archive)) return;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Fatal, "Fatal error while loading save\n");
    std::fflush(stdout);
    std::exit(kFatalLoadExitStatus);
}

void Game::CheckSaveGame() {
    Log("Loading save file");
    SaveArchive archive(false);
    hasSaveGame = SaveFiles().Load(archive, false);
}

bool Game::ReadSavedOptions(GameOptions& saved) {
    SaveArchive archive(false);
    ReadSave(archive);
    archive.Reset();
    archive.Apply(SaveArchive::Stream4) >> saved;
    return !archive.HasReadError();
}

void Game::LoadGame() {
    if (gameStateKind != 0) return;
    const time_t now = std::time(nullptr);
    SaveArchive archive(false);
    ReadSave(archive);
    archive.Reset();
    time_t savedTime = now;
    const Inventory bagBefore = playerProfile ? playerProfile->GetInventory() : Inventory();
    hasSavedIsland = ReadRecords(archive, savedTime) || ReadBackupRecords(archive, bagBefore, savedTime);
    if (shop && playerProfile) shop->UnlockItemsUpToLevel(playerProfile->GetLevel());
    if (options.optionFlagA == 0) options.switches[kOptionFlagASwitch] = 1;
    const double away = std::difftime(now, savedTime);
    timeAway = away > 0 ? float(away) : 0.0f;
    ReloadItemsBuildings();
}

void Game::ReloadItemsBuildings() {
    if (!reloadItemsBuildingsPending) return;
    reloadItemsBuildingsPending = false;
    twf::FileStream stream;
    if (!stream.open(kPreparedLayout, twf::FILE_MODE_READ)) return;
    managers.ClearInstances();
    SaveArchive archive(false);
    if (!archive.LoadFromStream(stream)) return;
    archive.Reset();
    // The file starts with the pack list that SaveItemsBuildings writes first.
    archive.Apply(SaveArchive::Stream1);
    packManager.Load(archive);
    loadLandTiles(gameMode, archive);
    managers.Load(archive);
}

void Game::SaveItemsBuildings() {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1);
    packManager.Save(archive);
    saveLandTiles(gameMode, archive);
    managers.Save(archive);
    const std::string name =
        ConstantsTable::GetInstance().Get(ConstantId::ItemsBuildingsFileName).GetString();
    twf::FileStream stream;
    if (!stream.open(name.c_str(), twf::FILE_MODE_WRITE | twf::FILE_MODE_TRUNCATE | twf::FILE_MODE_CREATE))
        return;
    archive.SaveToStream(stream);
    stream.close();
}

bool Game::LoadVisitedIsland(SaveArchive& archive) {
    archive.Reset();
    archive.Apply(SaveArchive::Stream1);
    packManager.ReadPackList(archive);
    if (gameMode) gameMode->GetLandTiles().Load(archive);
    // An island short of its pack list or tiles still shows (without them); only its records decide.
    archive.Apply(SaveArchive::Stream2);
    SaveArchive::ReadMark records = archive.MarkRead();
    records.readError = false;
    archive.ReturnTo(records);
    managers.Load(archive);
    return !archive.HasReadError();
}

void Game::SaveOnExit() {
    TrackingEvents::Tick(0);
    // The last step's own log line tells where an unfinished loading waited.
    if (!mainSteps.IsFinished())
        twf::logf(twf::kStandardError, twf::LogSeverity::Warning,
                  "Ended while loading: main loading step %d of %d was not done (%d %% loaded)\n",
                  mainSteps.GetIndex() + 1, mainSteps.GetCount(), mainSteps.GetProgress());
    auto* home = gameStateKind == 0 ? HomeIslandControlsOf(gameMode) : nullptr;
    if (!home || !gameMode->IsLoaded()) return;
    // Pickups are not saved: what lies in the world is credited first, without a save of each credit.
    LockSave();
    home->RemovePickups();
    UnlockSave();
    SaveGame(true, false);
}

// The storage service that friends read from is not part of this build: nothing is sent, which the
// caller learns at once.
void Game::UploadIsland(const UploadCallback& callback) {
    if (callback) callback(false);
}

void Game::UploadPlayerName(const UploadCallback& callback) {
    if (callback) callback(false);
}

void Game::UploadAvatar(const UploadCallback& callback) {
    if (callback) callback(false);
}
