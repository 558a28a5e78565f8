#include "game/ui/natives/PanelNatives.h"

#include "engine/ui/MonsterInfoPanel.h"
#include "engine/ui/MonsterRename.h"
#include "game/ui/CombatPause.h"

void NativeOpenCampaignMap(const plume::FunctionCall&) {
    OpenCampaignMapFromHud();
}

void NativeStartMonsterRename(const plume::FunctionCall&) {
    ShowRenameField();
    StartMonsterRename();
}

void NativeQuitMonsterRename(const plume::FunctionCall&) {
    FinishMonsterRename(true);
}

void NativeConfirmMonsterRename(const plume::FunctionCall&) {
    FinishMonsterRename(false);
}
