/*
 * Takes a requirement from activation through matching events to its completion, and counts
 * progress for those that need several matches. Activate asks the queue for listening; once
 * StartListening has run, onEvent filters what arrives and hands matches to OnMatch, which by
 * default calls Complete. Complete asks for the stop, sets the flag and tells the owner. The queue
 * and the event manager know the requirement only by pointer, so the destructor withdraws it from
 * both.
 */
#include "game/goals/RequirementBase.h"

#include "core/events/RequirementEvent.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/save/SaveArchive.h"
#include "game/goals/GoalScreens.h"
#include "game/goals/LocateAction.h"
#include "game/goals/RequirementParameters.h"
#include "game/goals/RequirementQueue.h"
#include "game/uilink/UiCommands.h"
#include "twf/app/App.h"

#include <algorithm>

namespace {

constexpr int32_t kNoEventKind = 0;

twf::EventManager* Events() {
    twf::App* app = twf::App::getInstance();
    return app ? &app->getEventManager() : nullptr;
}

bool OnHomeIsland() {
    GameServices* game = GameServices::Get();
    return !game || game->GetGameStateKind() == kHomeIslandState;
}

} // namespace

RequirementBase::RequirementBase(int32_t kind) : kind_(kind) {}

RequirementBase::~RequirementBase() {
    if (queue_) queue_->Forget(this);
    if (twf::EventManager* events = Events()) events->removeEventReceiver(this);
}

bool RequirementBase::ListensTo(int32_t kind) const {
    return kind == kind_ || std::find(extraKinds_.begin(), extraKinds_.end(), kind) != extraKinds_.end();
}

// The type test comes first because the cast to RequirementEvent holds only for that type. An
// event that reaches a home-only requirement away from the home island is dropped, not kept for
// later. Without GameServices the player counts as being at home.
bool RequirementBase::onEvent(twf::CoreEvent& event) {
    twf::EventManager* events = Events();
    if (!events || event.type != RequirementEvent::GetType(*events)) return false;
    const auto& requirementEvent = static_cast<const RequirementEvent&>(event);
    if (!ListensTo(requirementEvent.kind)) return false;
    if (homeOnly_ && !OnHomeIsland()) return false;
    return OnMatch(requirementEvent);
}

bool RequirementBase::OnMatch(const RequirementEvent&) {
    Complete();
    return false;
}

void RequirementBase::Refresh() {
    if (kind_ == kNoEventKind) Complete();
}

void RequirementBase::SetParameters(const std::string&, const std::string&, const std::string&) {}

void RequirementBase::Save(SaveArchive& archive) const {
    // The 0 fills the slot where CountRequirement writes its progress, which keeps both records at
    // one bool and one int.
    archive.WriteBool(completed_).WriteInt(0);
}

void RequirementBase::Load(SaveArchive& archive) {
    int32_t unused = 0;
    archive.ReadBool(completed_).ReadInt(unused);
}

void RequirementBase::SkipRecord(SaveArchive& archive) {
    bool completed = false;
    int32_t value = 0;
    archive.ReadBool(completed).ReadInt(value);
}

void RequirementBase::Activate(RequirementQueue& queue) {
    // Stored before Refresh, which may complete the requirement at once; Complete then needs the
    // queue to withdraw it.
    queue_ = &queue;
    Refresh();
    if (!completed_) queue.QueueRegister(this);
}

void RequirementBase::Complete() {
    if (completed_) return;
    if (queue_) queue_->QueueUnregister(this);
    // Set before the callbacks, so a nested Complete returns at once, and a SetTarget called from
    // them can clear the flag without its being set again afterwards.
    completed_ = true;
    OnCompleted();
    if (owner_) owner_->OnRequirementCompleted();
}

void RequirementBase::StartListening() {
    twf::EventManager* events = Events();
    if (!events) return;
    events->addEventReceiver(this, kListenPriority, {RequirementEvent::GetType(*events)});
    if (owner_) owner_->OnRequirementListening();
}

void RequirementBase::StopListening() {
    if (twf::EventManager* events = Events()) events->removeEventReceiver(this);
}

void RequirementBase::Locate() {
    if (!locateAction_) return;
    PostCommand(uicommand::CloseGoalDialog{});
    goalscreens::ClearCareHighlights();
    locateAction_->Run(*this);
}

void RequirementBase::SetLocateAction(std::unique_ptr<LocateAction> action) {
    locateAction_ = std::move(action);
}

std::string RequirementBase::GetProgressText() const {
    const int32_t target = GetTarget();
    if (target <= 1) return {};
    // Caps the display: with target 5, progress 7 shows "5/5", and so does a completed requirement
    // whose progress is 3.
    const int32_t shown = completed_ || GetProgress() >= target ? target : GetProgress();
    return std::to_string(shown) + "/" + std::to_string(target);
}

RequirementOwner::RequirementOwner(std::unique_ptr<RequirementBase> requirement)
    : requirement_(std::move(requirement)) {
    if (requirement_) requirement_->SetOwner(this);
}

void RequirementOwner::Save(SaveArchive& archive) const {
    if (requirement_) requirement_->Save(archive);
}

void RequirementOwner::Load(SaveArchive& archive) {
    if (requirement_) requirement_->Load(archive);
}

bool CountRequirement::OnMatch(const RequirementEvent&) {
    ++progress_;
    CompleteWhenReached();
    return false;
}

void CountRequirement::CompleteWhenReached() {
    if (progress_ >= target_) Complete();
}

void CountRequirement::Refresh() {
    RequirementBase::Refresh();
    if (progress_ > target_) Complete();
}

void CountRequirement::SetParameters(const std::string& p1, const std::string&, const std::string&) {
    // Malformed text reads as 0, and with target 0 the first match completes, since 1 >= 0.
    target_ = requirements::ReadInt(p1);
}

void CountRequirement::Save(SaveArchive& archive) const {
    archive.WriteBool(IsCompleted()).WriteInt(progress_);
}

void CountRequirement::Load(SaveArchive& archive) {
    bool completed = false;
    archive.ReadBool(completed).ReadInt(progress_);
    // Restores the flag directly, since going through Complete would tell the owner again on each
    // load.
    SetCompletedFlag(completed);
}

// Progress is kept: at 10 of 10, a new target of 25 leaves 15 to go. Clearing the flag lets
// Complete run again, but listening again takes another Activate.
void CountRequirement::SetTarget(int32_t target) {
    target_ = target;
    ClearCompleted();
}
