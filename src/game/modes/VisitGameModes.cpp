#include "game/modes/VisitGameModes.h"

#include "core/game/Game.h"
#include "game/data/save/SaveArchive.h"
#include "game/social/FriendManager.h"

void VisitGameMode::LoadStep() {
    if (IsLoaded()) return;
    if (IsStaticBatchingOn()) StaticBatchingInit();
    ReadWorldGridFile();
    ReadVisitedIsland();
    tiles_.BuildModels();
    tiles_.UnlockAll();
    if (IsStaticBatchingOn()) UpdateBatch();
    GameMode::LoadStep();
}

void VisitGameMode::Update(float seconds) {
    if (!IsLoaded()) {
        LoadStep();
        return;
    }
    GameMode::Update(seconds);
}

void VisitGameMode::ReadVisitedIsland() {
    SaveArchive archive(false);
    if (FriendManager* friends = game_.GetFriendManager())
        friends->LoadFriendIsland(friends->GetVisitedFriend(), archive);
    game_.LoadVisitedIsland(archive);
}
