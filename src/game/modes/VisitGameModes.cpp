#include "game/modes/VisitGameModes.h"

#include "core/services/GameServices.h"
#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/goals/GoalManager.h"
#include "game/social/FriendManager.h"

void VisitGameMode::LoadStep() {
    if (IsLoaded()) return;
    if (IsStaticBatchingOn()) StaticBatchingInit();
    UseSceneForPicking();
    ReadWorldGridFile();
    ReadVisitedIsland();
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
    if (!IsLoaded()) {
        LoadStep();
        return;
    }
    GameMode::Update(seconds);
    GoalManager::GetInstance().Update(seconds);
}

void VisitGameMode::ReadVisitedIsland() {
    SaveArchive archive(false);
    if (FriendManager* friends = game_.GetFriendManager())
        friends->LoadFriendIsland(friends->GetVisitedFriend(), archive);
    game_.LoadVisitedIsland(archive);
}
