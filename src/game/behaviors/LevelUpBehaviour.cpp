#include "game/behaviors/LevelUpBehaviour.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "game/data/FxInstanceManager.h"
#include "game/monsters/MonsterInstance.h"

namespace {

const ClassRegistration registration(LevelUpBehaviour::kClassName,
                                     [] { return static_cast<SaveableObject*>(GAME_NEW LevelUpBehaviour); });

} // namespace

LevelUpBehaviour::LevelUpBehaviour()
    : NeedBehaviour(ConstantsTable::GetInstance().Get(ConstantId::PersistentNeedId).GetString()) {
    AddType(BT_LEVEL_UP);
    startsOnTouch_ = true;
}

void LevelUpBehaviour::OnAttach() {
    NeedBehaviour::OnAttach();
    ResetTimer();
    BuildTemplateRewards();
    BuildPayments();
    ShowNeedIcon();
}

void LevelUpBehaviour::OnTick(float) {
    MonsterInstance* owner = GetOwner();
    if (!owner) return;
    owner->ShowWidget(false);
    SetWidgetBarVisible(false);
    owner->ApplyEvolution();
    const std::string fx = ConstantsTable::GetInstance().Get(ConstantId::LevelUpFx).GetString();
    FxInstanceManager* effects = FxInstanceManager::GetInstance();
    if (!effects) effects = FxInstanceManager::Create();
    if (owner->GetSceneNodeRef() && !fx.empty()) effects->SpawnAtNode(fx, owner->GetSceneNodeRef());
}
