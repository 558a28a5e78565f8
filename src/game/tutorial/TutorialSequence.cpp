/*
 * Runs the tutorial as a chain of steps, each held up by one requirement. Activating a step puts
 * its requirement on the queue; when that starts listening, the step's task runs the start
 * commands, and when it completes, the task marks the step done and calls Advance. Advance runs
 * the end commands, moves the index and activates the next step, or finishes when none is left.
 * Start takes the save lock, and Finish, Clear or the destructor gives it back, with
 * holdsSaveLock_ keeping the two sides paired.
 */
#include "game/tutorial/TutorialSequence.h"

#include "core/log/Check.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/economy/CampaignMissions.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalProgress.h"
#include "game/goals/RequirementFactory.h"
#include "game/tutorial/TutorialCommands.h"
#include "twf/log/Log.h"

namespace {

constexpr uint64_t kMsPerSecond = 1000;

void RunAll(const std::vector<std::unique_ptr<TutorialCommand>>& commands) {
    for (const auto& command : commands)
        command->Execute();
}

} // namespace

void TutorialStepTask::OnRequirementListening() {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Tutorial step started: %s\n",
              step_.GetName().c_str());
    // The start commands come first, so the requirement's own OnStepStarted meets the state they
    // leave behind.
    step_.RunStartCommands();
    GetRequirement()->OnStepStarted();
}

void TutorialStepTask::OnRequirementCompleted() {
    // Marked before Advance, because Advance can activate later steps or finish the whole tutorial
    // before it returns.
    step_.MarkDone();
    step_.GetSequence().Advance(step_);
}

TutorialStep::TutorialStep(std::string name, std::string textKey, TutorialSequence& sequence)
    : sequence_(sequence), name_(std::move(name)), textKey_(std::move(textKey)) {}

TutorialStep::~TutorialStep() = default;

void TutorialStep::AddStartCommand(const std::string& name, const std::string& p1, const std::string& p2,
                                   const std::string& p3) {
    if (name.empty()) return;
    // A command the factory does not know is dropped, so the start command count covers only
    // commands that were made.
    if (auto command = TutorialCommandFactory().Create(name, p1, p2, p3))
        startCommands_.push_back(std::move(command));
}

void TutorialStep::AddEndCommand(const std::string& name, const std::string& p1, const std::string& p2,
                                 const std::string& p3) {
    if (name.empty()) return;
    if (auto command = TutorialCommandFactory().Create(name, p1, p2, p3))
        endCommands_.push_back(std::move(command));
}

void TutorialStep::SetRequirement(const std::string& name, const std::string& p1, const std::string& p2,
                                  const std::string& p3) {
    if (name.empty()) return;
    std::unique_ptr<RequirementBase> requirement = RequirementFactory().Create(name);
    GAME_CHECK(requirement);
    // The reference is taken before the move empties the pointer; the task owns the requirement
    // from then on, and the parameters are set through this reference.
    RequirementBase& made = *requirement;
    task_ = std::make_unique<TutorialStepTask>(std::move(requirement), *this);
    made.SetParameters(p1, p2, p3);
}

void TutorialStep::Activate(RequirementQueue& queue) {
    if (!WaitsForARequirement()) {
        // Nothing would ever end it, and the tutorial would hold the saves for good: it ends at once.
        MarkDone();
        // Advance activates the next step from inside this call, so a run of steps without
        // requirements nests: three in a row end within the first one's Activate.
        sequence_.Advance(*this);
        return;
    }
    GetRequirement()->Activate(queue);
}

bool TutorialStep::WaitsForARequirement() const {
    GAME_CHECK_OR(GetRequirement(), false);
    return true;
}

void TutorialStep::RunStartCommands() {
    RunAll(startCommands_);
}

void TutorialStep::RunEndCommands() {
    RunAll(endCommands_);
}

TutorialSequence::~TutorialSequence() {
    ReleaseSaveLock();
}

void TutorialSequence::Clear() {
    ReleaseSaveLock();
    steps_.clear();
    // -1 stands for not started: IsRunning is false and the next Start begins at step 0.
    currentIndex_ = -1;
    rewardTally_ = 0;
    elapsedMs_ = 0;
    tutorialMode_ = false;
    finished_ = false;
}

void TutorialSequence::AddStep(std::unique_ptr<TutorialStep> step) {
    if (step) steps_.push_back(std::move(step));
}

void TutorialSequence::TakeSaveLock() {
    GameServices* game = GameServices::Get();
    // Without a game the flag stays false, so a later Start can still take the lock.
    if (holdsSaveLock_ || !game) return;
    holdsSaveLock_ = true;
    game->LockSave();
}

void TutorialSequence::ReleaseSaveLock() {
    GameServices* game = GameServices::Get();
    if (!holdsSaveLock_) return;
    // The flag drops even when the game is already gone, so the lock is never given back twice.
    holdsSaveLock_ = false;
    if (game) game->UnlockSave();
}

void TutorialSequence::Start() {
    // Rewards collected while the tutorial runs are reported when it finishes.
    TrackingEvents::SetResourceListener([](int32_t soft) {
        // The listener captures nothing and looks the tutorial up at each reward, so it does not
        // depend on this object's lifetime.
        GameServices* game = GameServices::Get();
        if (game && game->GetTutorial().IsRunning()) game->GetTutorial().AddRewardTally(soft);
    });
    // Comes before the step is activated, so that the step's start commands have the last word on
    // the switches.
    tutorial::DisableAll();
    // A start in mid-tutorial keeps its place: at index 2 it activates step 2 again, while index 5
    // of 5 steps is past the end and activates nothing.
    if (currentIndex_ == -1) currentIndex_ = 0;
    if (IsValidIndex(currentIndex_)) {
        if (!holdsSaveLock_)
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Tutorial started: %d steps\n",
                      GetStepCount());
        TakeSaveLock();
        steps_[size_t(currentIndex_)]->Activate(queue_);
    }
    elapsedMs_ = 0;
    tutorialMode_ = true;
}

TutorialStep* TutorialSequence::GetCurrentStep() const {
    return IsValidIndex(currentIndex_) ? steps_[size_t(currentIndex_)].get() : nullptr;
}

void TutorialSequence::Advance(TutorialStep& step) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Tutorial step done: %s\n",
              step.GetName().c_str());
    // The index has not moved yet, so the end commands still find this step as the current one.
    step.RunEndCommands();
    // Holds the index of the step just ended; 0 means the first step, whose progress event is sent
    // below. The time is cut to whole seconds: 12999 ms reports 12.
    const int32_t before = currentIndex_++;
    if (before == 0) {
        game::player::PlayerProfile* profile = game::player::CurrentProfile();
        TrackingEvents::TrackTutorialProgress(kFirstStepDone, int32_t(elapsedMs_ / kMsPerSecond),
                                              profile ? profile->softAccount.GetBalance() : 0,
                                              profile ? profile->hardAccount.GetBalance() : 0, 0, 0);
    }
    if (IsValidIndex(currentIndex_))
        steps_[size_t(currentIndex_)]->Activate(queue_);
    else
        Finish();
}

void TutorialSequence::Finish() {
    // SkipToEnd can get here twice, once through Advance and once directly; the second call must
    // not save or report again.
    if (finished_) return;
    finished_ = true;
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "Tutorial finished\n");
    // The lock has to go before SaveGame, since saving is held back while it is taken.
    ReleaseSaveLock();
    GameServices* game = GameServices::Get();
    if (game) game->SaveGame(false, false);
    Goal* goal = game ? game->GetGoals().GetActiveGoal(0) : nullptr;
    // Without an active goal the save is still made, but no finishing event is sent.
    if (!goal) return;
    game::player::PlayerProfile* profile = game::player::CurrentProfile();
    const CampaignMissions::MissionPtr mission = game->GetCampaign().GetLastCompletedMission();
    const int32_t missionSoft = mission ? mission->softCurrencyReward : 0;
    const int32_t missionXp = mission ? mission->xpReward : 0;
    const int32_t soft = profile ? profile->softAccount.GetBalance() : 0;
    const int32_t levelSoft = profile ? profile->GetLevelUpSoftCurrency(profile->GetLevel()) : 0;
    // With a balance of 500, a goal reward of 100, a mission reward of 50, a level reward of 20
    // and a tally of 30, the event carries 600 as the balance and 200 as the soft currency earned.
    TrackingEvents::TrackTutorialProgress(
        kFinished, int32_t(elapsedMs_ / kMsPerSecond), soft + goal->GetSoftReward(),
        profile ? profile->hardAccount.GetBalance() : 0,
        goal->GetSoftReward() + missionSoft + levelSoft + rewardTally_, goal->GetXpReward() + missionXp);
}

void TutorialSequence::SkipToEnd() {
    if (IsValidIndex(currentIndex_)) {
        TutorialStep& step = *steps_[size_t(currentIndex_)];
        // Moved past the end before the requirement completes: if completion leads to Advance, it
        // steps from, say, 5 to 6, finds no step there and finishes instead of activating the next
        // one. The commands of the steps skipped over do not run.
        currentIndex_ = GetStepCount();
        RequirementBase* requirement = step.GetRequirement();
        if (requirement && !requirement->IsCompleted()) requirement->Complete();
    }
    // Covers the cases where no completion led to Finish, such as a tutorial that was not running.
    Finish();
    tutorialMode_ = false;
}
