/*
 * Drives the goal chains: it starts the current goal of a chain when the player's level allows,
 * times it, and moves on to the next once the reward is collected. Collected goals stay in their
 * chain, and an index per chain marks the current one. Requirements do not start or stop listening
 * at once but are queued, and Update works the queues off once per call. The chains must be filled
 * before Load, which finds goals by id, and StartGoals then activates the current ones.
 */
#include "game/goals/GoalManager.h"

#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/log/Check.h"
#include "core/services/GameServices.h"
#include "engine/save/SaveArchive.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/ProfileNews.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalScreens.h"
#include "game/goals/RequirementBase.h"
#include "game/uilink/UiCommands.h"
#include "game/uilink/UiQueries.h"

#include <algorithm>

namespace {

// Maps slot to category; SlotOfCategory searches it the other way round. Category 0 is found at
// slot 3, category 2 at slot 0.
constexpr int32_t kCategoryOfSlot[GoalManager::kChainCount] = {2, 3, 1, 0};

} // namespace

GoalManager::GoalManager() {
    SubscribeCommand(subscriptions_, this, &GoalManager::OnLevelReached);
}

// Members are destroyed in reverse order, which would take the queues before the chains. Clearing
// here deletes the goals while the queues still exist.
GoalManager::~GoalManager() {
    // The goals' requirements go with their tasks; nothing may stay queued for them.
    for (auto& chain : chains_)
        chain.clear();
}

// The chains go first, so whatever their deletion does to the queues is wiped afterwards. The
// level subscription stays.
void GoalManager::Clear() {
    for (auto& chain : chains_)
        chain.clear();
    current_ = {};
    unregisterQueue_.clear();
    registerQueue_.clear();
    currentPass_ = nullptr;
    started_ = false;
}

int32_t GoalManager::SlotOfCategory(int32_t category) {
    for (int32_t slot = 0; slot < kChainCount; ++slot)
        if (kCategoryOfSlot[slot] == category) return slot;
    return -1;
}

void GoalManager::AddGoal(std::unique_ptr<Goal> goal) {
    const int32_t slot = goal ? SlotOfCategory(goal->GetCategory()) : -1;
    if (slot >= 0) chains_[size_t(slot)].push_back(std::move(goal));
}

// Without a profile the level counts as 1, so goals that require level 1 or less can still start.
uint32_t GoalManager::PlayerLevel() const {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    return profile ? profile->GetLevel() : 1;
}

// An index equal to the chain's size means that all its goals are collected; the answer is then
// null. A stored index outside the chain ends the same way.
Goal* GoalManager::CurrentGoalOf(int32_t slot) const {
    GAME_ASSERT(slot >= 0 && slot < kChainCount);
    const auto& chain = chains_[size_t(slot)];
    const int32_t index = current_[size_t(slot)];
    return index >= 0 && index < int32_t(chain.size()) ? chain[size_t(index)].get() : nullptr;
}

Goal* GoalManager::ActiveGoalOf(int32_t slot) const {
    Goal* goal = CurrentGoalOf(slot);
    return goal && goal->IsActive() ? goal : nullptr;
}

// Only the first call activates goals, and it does not mark them new, unlike OnLevel. Later calls
// just refresh the button.
void GoalManager::StartGoals() {
    const uint32_t level = PlayerLevel();
    if (!started_) {
        for (int32_t slot = 0; slot < kChainCount; ++slot)
            if (Goal* goal = CurrentGoalOf(slot))
                if (int32_t(level) >= goal->GetRequiredLevel()) goal->Activate(*this);
        started_ = true;
    }
    PostCommand(uicommand::RefreshGoalButton{true});
}

// Level-ups before the start are ignored, since StartGoals compares the level itself.
void GoalManager::OnLevel(uint32_t level) {
    if (!started_) return;
    for (int32_t slot = 0; slot < kChainCount; ++slot) {
        Goal* goal = CurrentGoalOf(slot);
        if (!goal || goal->IsActive() || goal->GetRequiredLevel() > int32_t(level)) continue;
        goal->Activate(*this);
        goal->SetNew(true);
    }
    PostCommand(uicommand::RefreshGoalButton{false});
}

void GoalManager::OnLevelReached(const news::PlayerLevelReached& reached) {
    OnLevel(reached.level);
}

void GoalManager::Update(float seconds) {
    // Each queue is swapped out before its pass: what the owners queue meanwhile waits for the next update.
    std::vector<RequirementBase*> stopping;
    stopping.swap(unregisterQueue_);
    // Stops run before starts, so a requirement queued for both gets StartListening last.
    for (RequirementBase* requirement : stopping)
        requirement->StopListening();
    std::vector<RequirementBase*> starting;
    starting.swap(registerQueue_);
    // An owner's start commands may delete a requirement still waiting in this pass.
    currentPass_ = &starting;
    // Forget sets entries to null during the pass, hence the test on each one.
    for (size_t i = 0; i < starting.size(); ++i)
        if (RequirementBase* requirement = starting[i]) requirement->StartListening();
    // The pointer refers to a local vector and must not outlive this call.
    currentPass_ = nullptr;
    // Gathered in place, not into a vector: this runs every frame.
    Goal* active[kChainCount] = {};
    const int32_t count = GatherCurrentGoals(active);
    for (int32_t i = 0; i < count; ++i)
        active[i]->AddTime(seconds);
}

// Entries are set to null, not erased, so the start pass in Update keeps its size and positions
// when a requirement is forgotten in the middle of it. The const_cast serves the comparison; the
// pointer is not followed.
void GoalManager::Forget(const RequirementBase* requirement) {
    const auto drop = [requirement](std::vector<RequirementBase*>& queue) {
        std::replace(queue.begin(), queue.end(), const_cast<RequirementBase*>(requirement),
                     static_cast<RequirementBase*>(nullptr));
    };
    drop(unregisterQueue_);
    drop(registerQueue_);
    if (currentPass_) drop(*currentPass_);
}

// Collects a done goal: pays it, advances its chain and starts the next goal if the level allows.
void GoalManager::CompleteGoal(const std::string& goalId) {
    int32_t slot = 0;
    while (slot < kChainCount && !(CurrentGoalOf(slot) && CurrentGoalOf(slot)->GetId() == goalId))
        ++slot;
    // The slot test must come first, as CurrentGoalOf takes no slot beyond the last.
    if (slot == kChainCount || !CurrentGoalOf(slot)->IsDone()) return;
    Goal& goal = *CurrentGoalOf(slot);
    RequirementEvent(kGoalCollectedRequirement).Send();
    goal.GiveReward();
    // In a chain of three the last step goes from 2 to 3, and CurrentGoalOf then answers null. The
    // old goal stays in the chain, so the reference to it remains valid.
    ++current_[size_t(slot)];
    if (Goal* next = CurrentGoalOf(slot)) {
        // A goal above the player's level stays inactive here, and OnLevel starts it later.
        if (int32_t(PlayerLevel()) >= next->GetRequiredLevel() && !next->IsActive()) {
            next->Activate(*this);
            next->SetNew(true);
        }
    }
    // The chain has already moved on, so this finds another chain's done goal, or the next one if
    // it completed on activation.
    ShowRewardsOfDoneGoal();
    PostCommand(uicommand::RefreshGoalList{true});
    PostCommand(uicommand::RefreshGoalButton{false});
}

// Posts the position of the last done goal, counted from 1 among the active ones. If the first and
// third are done it posts 3; 0 stands for none.
void GoalManager::ShowRewardsOfDoneGoal() {
    int32_t lastDone = 0;
    int32_t number = 0;
    for (Goal* goal : GetCurrentGoals()) {
        ++number;
        if (goal->IsDone()) lastDone = number;
    }
    if (lastDone > 0) PostCommand(uicommand::ShowGoalRewards{lastDone});
}

// The number is the place among active goals, not the slot: with slots 0 and 2 active, the goal of
// slot 2 is number 2. Nothing is posted for a goal that is not active or outside the care view.
void GoalManager::ShowRewardsOfGoal(const Goal& goal) {
    const std::vector<Goal*> active = GetCurrentGoals();
    const auto found = std::find(active.begin(), active.end(), &goal);
    if (found == active.end() || !UiQueries::Of(GameServices::Get()).IsCareViewActive()) return;
    PostCommand(uicommand::ShowGoalRewards{int32_t(found - active.begin()) + 1});
}

int32_t GoalManager::GatherCurrentGoals(Goal* (&active)[kChainCount]) const {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kChainCount; ++slot)
        if (Goal* goal = ActiveGoalOf(slot)) active[count++] = goal;
    return count;
}

std::vector<Goal*> GoalManager::GetCurrentGoals() const {
    Goal* active[kChainCount] = {};
    const int32_t count = GatherCurrentGoals(active);
    return std::vector<Goal*>(active, active + count);
}

// Counts from 0 in the active list, so index 0 is the goal that the reward commands call number 1.
Goal* GoalManager::GetActiveGoal(int32_t index) const {
    const std::vector<Goal*> active = GetCurrentGoals();
    return index >= 0 && index < int32_t(active.size()) ? active[size_t(index)] : nullptr;
}

int32_t GoalManager::CountActiveGoals() const {
    return int32_t(GetCurrentGoals().size());
}

// Searches collected and waiting goals too, not just current ones; the first match wins if an id
// occurs twice.
Goal* GoalManager::FindGoal(const std::string& goalId) const {
    for (const auto& chain : chains_)
        for (const auto& goal : chain)
            if (goal->GetId() == goalId) return goal.get();
    return nullptr;
}

void GoalManager::LocateTask(const std::string& goalId, int32_t task) {
    if (Goal* goal = FindGoal(goalId)) goal->LocateTask(task);
}

void GoalManager::SkipTask(const std::string& goalId, int32_t task) {
    if (Goal* goal = FindGoal(goalId)) goal->SkipTask(task);
}

// Layout: the count of active goals, one index per chain, then for each active goal its id, task
// count and own data. The task count lets Load step over a goal it cannot find.
void GoalManager::Save(SaveArchive& archive) const {
    const std::vector<Goal*> active = GetCurrentGoals();
    archive.WriteInt(int32_t(active.size()));
    for (const int32_t index : current_)
        archive.WriteInt(index);
    for (const Goal* goal : active) {
        archive.WriteString(goal->GetId()).WriteInt(goal->GetTaskCount());
        goal->Save(archive);
    }
}

void GoalManager::Load(SaveArchive& archive) {
    int32_t count = 0;
    archive.ReadInt(count);
    for (int32_t& index : current_)
        archive.ReadInt(index);
    for (int32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string id;
        int32_t tasks = 0;
        archive.ReadString(id).ReadInt(tasks);
        if (Goal* goal = FindGoal(id)) {
            goal->Load(archive, tasks);
            continue;
        }
        // Steps over the done and new flags that Goal::Save writes before the tasks; the values
        // are dropped.
        bool flag = false;
        archive.ReadBool(flag).ReadBool(flag);
        for (int32_t task = 0; task < tasks && !archive.HasReadError(); ++task)
            RequirementBase::SkipRecord(archive);
    }
}
