#include "game/modes/VisitGameModes.h"

#include "core/services/GameServices.h"
#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/goals/GoalManager.h"
#include "game/social/FriendManager.h"
#include "twf/log/Log.h"

namespace {

constexpr int32_t kHomeIsland = 0;

} // namespace

void VisitGameMode::LoadStep() {
    if (IsLoaded()) return;
    if (IsStaticBatchingOn()) StaticBatchingInit();
    UseSceneForPicking();
    ReadWorldGridFile();
    if (!ReadVisitedIsland()) {
        GiveUp();
        return;
    }
    LoadIslandScenery();
    tiles_.BuildModels();
    tiles_.UnlockAll();
    SettleLoadedIsland();
    RegisterCharacters();
    // A visited island produces nothing.
    for (const auto& entry : game_.GetManagers().GetItemManager()->instances)
        if (entry.second) entry.second->ClearGenerators();
    if (IsStaticBatchingOn()) UpdateBatch();
    GameMode::LoadStep();
}

void VisitGameMode::Update(float seconds) {
    if (givenUp_) return;
    if (!IsLoaded()) {
        LoadStep();
        return;
    }
    GameMode::Update(seconds);
    GoalManager::GetInstance().Update(seconds);
}

bool VisitGameMode::ReadVisitedIsland() {
    SaveArchive archive(false);
    if (FriendManager* friends = game_.GetFriendManager())
        friends->LoadFriendIsland(friends->GetVisitedFriend(), archive);
    return game_.LoadVisitedIsland(archive);
}

void VisitGameMode::GiveUp() {
    givenUp_ = true;
    twf::log(twf::kStandardError, twf::LogSeverity::Error,
             "Visit given up: the visited island is damaged; back to the home island\n");
    game_.RequestGameStateChange(kHomeIsland, true);
}
