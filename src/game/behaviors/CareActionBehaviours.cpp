#include "game/behaviors/CareActionBehaviours.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "game/data/save/SaveableObject.h"

namespace {

template <typename Action> SaveableObject* create() {
    return GAME_NEW Action;
}

const ClassRegistration adultFun(AdultFunActionBehaviour::kClassName, create<AdultFunActionBehaviour>);
const ClassRegistration babyFun(BabyFunActionBehaviour::kClassName, create<BabyFunActionBehaviour>);
const ClassRegistration clean(CleanActionBehaviour::kClassName, create<CleanActionBehaviour>);
const ClassRegistration eat(EatActionBehaviour::kClassName, create<EatActionBehaviour>);
const ClassRegistration training(TrainingActionBehaviour::kClassName, create<TrainingActionBehaviour>);

} // namespace

CareActionBehaviour::CareActionBehaviour(ConstantId needId)
    : NeedBehaviour(ConstantsTable::GetInstance().Get(needId).GetString()) {}

void CareActionBehaviour::OnAttach() {
    NeedBehaviour::OnAttach();
    ClearRewards();
    BuildTemplateRewards();
    BuildPayments();
    ShowNeedIcon();
}
