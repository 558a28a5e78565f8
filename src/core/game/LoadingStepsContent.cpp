// Main loading steps 20-34: saved language, content packs, menus, HUD, version check, player, shop
// and data.
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "core/game/HudEvents.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/memory/GameNew.h"
#include "core/version/VersionStrings.h"
#include "engine/gameLoader/DlcStartupCheck.h"
#include "engine/pack/DataBinLoader.h"
#include "engine/scene/GameColladaFactory.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/data/DatabaseTables.h"
#include "game/data/MonsterManager.h"
#include "game/data/PowerupManager.h"
#include "game/data/items/ItemTemplateValues.h"
#include "game/data/world/LandExpansionPrices.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/GiftTable.h"
#include "game/economy/Lottery.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopDatabase.h"
#include "game/goals/AchievementList.h"
#include "game/goals/GoalDatabase.h"
#include "game/goals/GoalManager.h"
#include "game/scriptedmodes/campaign/CampaignRecords.h"
#include "game/social/RefreshScheduler.h"
#include "game/social/VersionUpdater.h"
#include "game/tutorial/TutorialDatabase.h"
#include "game/tutorial/TutorialSequence.h"
#include "game/ui/common/NativeRegistration.h"
#include "twf/log/Log.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDamagedDataExitStatus = 1;

// The shader define texts left out when their constant is not 0.
struct DefineFilter {
    ConstantId constant;
    // A null second entry means the constant controls one text only; ReloadPerfConfig skips it.
    const char* texts[2];
};
constexpr DefineFilter kDefineFilters[] = {
    {ConstantId::StripShadowDefines, {"#define SC", nullptr}},
    {ConstantId::StripLightmapDefines, {"#define LM", nullptr}},
    {ConstantId::StripFogDefines, {"#define FG", "#define FC"}},
    {ConstantId::StripLightingDefines, {"#define LD", "#define LA"}},
    {ConstantId::StripSelectionDefines, {"#define SELECT", "#define SELECTMIX"}},
};

} // namespace

// Without a save, or when its options cannot be read, no language is loaded here and the current
// one stays.
bool Game::LoadSavedLanguage() {
    GameOptions saved;
    if (hasSaveGame && ReadSavedOptions(saved)) {
        if (LocalizationService* localization = GetLocalizationService())
            localization->LoadLanguage(saved.languageIndex);
    }
    return true;
}

// Input stays off through the remaining main steps; EnableInputAfterLoading in the post-load list
// turns it on again.
bool Game::DisableInputWhileLoading() {
    if (GestureManager* gestures = GetGestureManager()) gestures->DisableInput();
    return true;
}

// Spread over many calls: the first creates the check, the later ones update it once each and
// answer false until it is finished. An update that completes the check still answers false, and
// the next call cleans up.
bool Game::LoadDlc() {
    if (!dlcStartupCheck) {
        Log("Loading DLC (begin)");
        dlcStartupCheck = GAME_NEW DlcStartupCheck(BuildClientId(), packManager);
    }
    if (!dlcStartupCheck->IsFinished()) {
        dlcStartupCheck->OnUpdate();
        return false;
    }
    delete dlcStartupCheck;
    // The null pointer marks the step as not started, so a loading after a reset creates a new
    // check.
    dlcStartupCheck = nullptr;
    Log("Loading DLC (end)");
    return true;
}

bool Game::InstallPacks() {
    if (!installLogged) {
        Log("InstallPacks (begin)");
        // Keeps the begin line to one per installation although the step is called again and
        // again; it is cleared at the end for the next loading.
        installLogged = true;
    }
    // Any answer other than 1 keeps the list on this step.
    if (packInstaller.Update() != 1) return false;
    installLogged = false;
    Log("InstallPacks (end)");
    return true;
}

// The launch choice of static batching applies to every load of the constants, the one at start-up
// included, so that the launch option works without installed packs too.
bool Game::ReloadConstants() {
    Log("Loading constants");
    // Without installed entries the constants already in memory stay valid, and only the launch
    // choice below is applied to them.
    if (packInstaller.HasInstalledEntries()) ConstantsTable::GetInstance().Load();
    const int32_t staticBatching = GetStaticBatchingMode();
    // Mode 1 sets the constant to 1 and mode 2 sets it to 0; any other mode leaves the loaded
    // value alone.
    if (staticBatching == 1 || staticBatching == 2) {
        if (Constant* entry = ConstantsTable::GetInstance().GetMutable(ConstantId::StaticBatching))
            entry->SetInt(staticBatching == 1);
    }
    return true;
}

// Has to follow ReloadConstants, because LoadSounds takes the name of the bank file from a
// constant that the installed packs may have changed.
bool Game::ReloadSounds() {
    if (packInstaller.HasInstalledEntries()) LoadSounds();
    return true;
}

// The define filters are set with or without installed packs. They read the constants, so this
// step too belongs after ReloadConstants.
bool Game::ReloadPerfConfig() {
    if (packInstaller.HasInstalledEntries() && !LoadPerfConfig()) return false;
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    for (const DefineFilter& filter : kDefineFilters) {
        if (constants.Get(filter.constant).GetInt() == 0) continue;
        for (const char* text : filter.texts)
            if (text) GameColladaFactory::AddNameFilter(text);
    }
    return true;
}

bool Game::LoadRemainingMenus() {
    Log("Loading flash");
    if (menuManager) menuManager->RootLoadRemainingSwfs();
    return true;
}

bool Game::LoadHud() {
    Log("Loading Hud");
    // The event handlers go before the HUD they serve, and the new ones are made only once the new
    // HUD exists.
    hudEvents.reset();
    delete hud;
    hud = GAME_NEW Hud(&RegisterHudNatives);
    // The handlers get functions rather than pointers, so a HUD or menu manager replaced later is
    // found without subscribing again.
    hudEvents = std::make_unique<HudEvents>(&GetGameHud, &GetGameMenus);
    if (GestureManager* gestures = GetGestureManager()) {
        if (menuManager) gestures->AddReceiver(menuManager->GetInputReceiver());
        gestures->AddReceiver(hud->GetInputReceiver());
    }
    hud->RefreshStrings();
    return true;
}

// The refresh timers are set up even when there is no version updater.
bool Game::InitVersionUpdater() {
    Log("Initializing VersionUpdater");
    if (VersionUpdater* updater = GetVersionUpdater()) updater->Start();
    refreshTimers.Init();
    return true;
}

bool Game::CheckGameVersion() {
    Log("CheckGameVersion");
    VersionUpdater* updater = GetVersionUpdater();
    // The step is done even when an update is asked for: loading goes on, and the process is only
    // stored in blockingProcess.
    if (updater && updater->AsksForUpdate()) blockingProcess = updater->CreateUpdateProcess();
    return true;
}

// LoadDataBin and LogTables use the profile without a null check, so this step must stay ahead of
// them.
bool Game::LoadPlayer() {
    Log("Loading player");
    delete playerProfile;
    playerProfile = GAME_NEW PlayerProfile();
    return true;
}

// LoadDataBin fills the shop without clearing it first, so each loading needs a new, empty one.
bool Game::InitializeShop() {
    Log("InitializeShop()");
    delete shop;
    shop = GAME_NEW Shop();
    return true;
}

// Comes before LoadDataBin, which applies its item records to the item manager and logs the
// template counts.
bool Game::LoadGameAssets() {
    Log("Loading game assets");
    managers.LoadTemplates();
    managers.LogTemplateCounts();
    return true;
}

// The campaign's lists come from the database once per Game: a reset of the game keeps them.
static void LoadCampaign(CampaignProgress& campaign) {
    if (!campaign.GetMissions().empty() || !campaign.GetEncounters().empty() ||
        !campaign.GetCutscenes().empty())
        return;
    std::vector<uint8_t> data;
    // A file that cannot be read leaves the lists empty without an error line; only records that
    // fail to parse are logged as damaged. Neither ends the program, and the counts are logged in
    // both cases.
    if (DataBinLoader::ReadFile("data.bin", data) && !ReadCampaignRecords(data, campaign))
        twf::log(twf::kStandardOutput, twf::LogSeverity::Error,
                 "The campaign records of data.bin are damaged\n");
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
              "Campaign: %zu missions, %zu encounters, %zu cutscenes\n", campaign.GetMissions().size(),
              campaign.GetEncounters().size(), campaign.GetCutscenes().size());
}

void Game::LogShop() const {
    size_t itemCount = 0;
    // Adds up the items category by category, so an item filed under two categories would count
    // twice.
    for (const ShopCategory& category : shop->GetCategories())
        itemCount += shop->GetItemsOfSubcategories(category.GetId()).size();
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
              "Shop: %zu categories, %zu filed items, %zu gifts, %zu lottery gifts, %zu land prices\n",
              shop->GetCategories().size(), itemCount, giftTable.GetCount(), lottery.GetGiftCount(),
              landPrices.soft.size());
}

// The goal count is the sum of the lengths of all chains, slots 0 to kChainCount - 1.
void Game::LogGoals() const {
    size_t goalCount = 0;
    for (int32_t slot = 0; slot < GoalManager::kChainCount; ++slot)
        goalCount += goals.GetChain(slot).size();
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
              "Goals: %zu goals, %zu achievements, %d tutorial steps\n", goalCount, achievements.GetCount(),
              tutorialSequence.GetStepCount());
}

// Needs the managers' templates and the player profile, so it can be called only after the steps
// that make them.
void Game::LogTables() const {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
              "Tables: %zu monster templates, %zu powerups, %zu elements, %zu player levels, %zu + %zu level "
              "unlocks, %zu data strings\n",
              managers.GetMonsterManager()->templates.size(),
              managers.GetPowerupManager()->definitions.size(), elementTable.GetCount(),
              playerProfile->GetLevelRecordCount(), levelUnlocks.GetCount(LevelUnlockLists::kFirstKind),
              levelUnlocks.GetCount(LevelUnlockLists::kSecondKind), dataStrings.size());
}

// Playing on without the game's tables would run a game that cannot work and whose next save would
// lose what they hold: the program ends instead, the save untouched.
void Game::QuitOnDamagedData(const char* file) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Fatal, "Fatal error: %s is damaged\n", file);
    std::fflush(stdout);
    // This call does not return, so the code after a failed load in LoadDataBin never runs on
    // partial tables.
    std::exit(kDamagedDataExitStatus);
}

// First empties the tables that survive a reset, then gives the loader one reader per kind of
// record, and only then loads the file. The readers write straight into the Game's members, so a
// table that is not emptied would keep its entries from the previous loading.
bool Game::LoadDataBin() {
    Log("Loading databin");
    DataBinLoader loader(dataStrings);
    loader.SetItemTemplateReader([this](const ItemTemplateRecord& record) {
        ApplyItemTemplateRecord(*managers.GetItemManager(), record);
    });
    // The land prices are rebuilt at every start.
    landPrices.Clear();
    loader.SetLandPriceReader([this](uint32_t softPrice, uint32_t friendPrice) {
        landPrices.Add(int32_t(softPrice), int32_t(friendPrice));
    });
    // Goals, tutorial steps and achievements are not cleared here, because TearDown has emptied
    // them before a reset loads again.
    loader.SetGoalReader([this](const GoalRecord& record) { goaldatabase::AddGoal(goals, record); });
    loader.SetTutorialStepReader(
        [this](const TutorialStepRecord& record) { tutorial::AddStep(tutorialSequence, record); });
    loader.SetAchievementReader(
        [this](const AchievementRecord& record) { goaldatabase::AddAchievement(achievements, record); });
    // The gift table and the lottery outlive a reset of the game; the shop is made anew before this.
    giftTable.Clear();
    lottery.ClearGifts();
    shopdatabase::SetReaders(loader, *shop, giftTable, lottery);
    elementTable.Clear();
    levelUnlocks.Clear();
    // The level reader below holds this reference, so the profile must not be replaced before Load
    // has returned.
    PlayerProfile& profile = *playerProfile;
    databasetables::SetReaders(loader,
                               {managers, [&profile](const auto& levels) { profile.AddLevelRecords(levels); },
                                elementTable, levelUnlocks});
    // All readers have to be set by now. If the load fails the program ends here, so the logs and
    // the campaign below can rely on loaded tables.
    if (!loader.Load("data.bin")) QuitOnDamagedData("data.bin");
    LogShop();
    LogGoals();
    LogTables();
    // Opens data.bin a second time for the campaign records, which the loader above is given no
    // reader for.
    LoadCampaign(campaign);
    return true;
}
