/*
 * Offers a need for a limited time. Attaching builds the rewards and costs and opens the window,
 * each Update shortens it, and then either Start finishes the need or the empty window aborts it.
 */
#include "game/behaviors/QuickTimeActionBehaviour.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/uilink/UiCommands.h"

namespace {

std::string quickTimeNeedId() {
    return ConstantsTable::GetInstance().Get(ConstantId::QuickTimeNeedId).GetString();
}

// The need id is read from the constants when an object is created, not when the class is
// registered.
const ClassRegistration registration(QuickTimeActionBehaviour::kClassName, [] {
    return static_cast<SaveableObject*>(GAME_NEW QuickTimeActionBehaviour(quickTimeNeedId()));
});

} // namespace

QuickTimeActionBehaviour::QuickTimeActionBehaviour(const std::string& needId) : NeedBehaviour(needId) {
    AddType(BT_QUICK_TIME);
    startsOnTouch_ = true;
}

void QuickTimeActionBehaviour::Save(SaveArchive& archive) const {
    NeedBehaviour::Save(archive);
    archive.WriteFloat(window_);
}

void QuickTimeActionBehaviour::Load(SaveArchive& archive) {
    NeedBehaviour::Load(archive);
    archive.ReadFloat(window_);
}

void QuickTimeActionBehaviour::OnAttach() {
    NeedBehaviour::OnAttach();
    BuildTemplateRewards();
    BuildPayments();
    ShowNeedIcon();
    const NeedInstancePtr& need = GetNeed();
    // A need without a template gets a window of 0, so the first Update that takes off any time
    // aborts it.
    window_ = need && need->GetTemplate() ? need->GetTemplate()->GetDuration() : 0.0f;
}

void QuickTimeActionBehaviour::Update(float seconds) {
    RefreshWidgetProgress();
    if (CharacterInstance* owner = CharacterComponent::GetOwner()) owner->ShowWidget(true);
    // A window of 3 seconds with updates of 0.5 reaches 0 on the sixth, which aborts the offer.
    window_ -= seconds;
    if (window_ <= 0.0f) SetState(Aborted);
}

// Does not call NeedBehaviour::Start, so the offer goes straight to Finished without that method's
// start sound or InProgress status.
void QuickTimeActionBehaviour::Start() {
    const NeedInstancePtr& need = GetNeed();
    MonsterInstance* owner = GetOwner();
    // Only the need named in the constants reports the requirement, under the monster template's
    // name; other needs just finish.
    if (need && need->GetTemplate() && need->GetTemplate()->GetName() == quickTimeNeedId() && owner &&
        owner->GetTemplate())
        RequirementEvent(kQuickTimeDoneRequirement, owner->GetTemplate()->GetName(), std::string()).Send();
    SetState(Finished);
}

void QuickTimeActionBehaviour::FocusShopItem() {
    PostCommand(uicommand::HideSkipButton{});
    PostCommand(uicommand::CollapseMiniShop{});
}
