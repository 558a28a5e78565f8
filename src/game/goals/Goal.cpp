/*
 * Runs a single goal from the building of its tasks to the payment of its reward. A task owns one
 * requirement; when that completes, the task reports to its goal, which is done once no
 * requirement is left open. Being done and being paid are separate steps, so a done goal waits
 * until its manager calls for the reward. Flags and task progress go to the save archive, while
 * the elapsed time of an unfinished goal goes to the settings store under a key made from its
 * number.
 */
#include "game/goals/Goal.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/log/Check.h"
#include "core/services/GameServices.h"
#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/save/SaveArchive.h"
#include "engine/ui/TutorialDialogs.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/GoalManager.h"
#include "game/goals/GoalScreens.h"
#include "game/goals/RequirementFactory.h"
#include "game/uilink/UiCommands.h"

#include <sstream>

namespace {

// Indexed by category number, not by the manager's chain slot: category 2 is "Goals_Social" here,
// although its chain sits in slot 0.
constexpr const char* kCategoryNames[Goal::kCategoryCount] = {"Goals_Buildings", "Goals_Monsters",
                                                              "Goals_Social", "Goals_Story"};
constexpr const char* kFallbackRequirement = "Temporary";
constexpr const char* kFallbackTarget = "11";
constexpr const char* kTimeKeyPrefix = "gpt";
constexpr const char* kHelpTexts = "HelpPopupsTexts";
constexpr int32_t kHelpFrame = 1;
constexpr int32_t kOutOfCashTable = 19;
constexpr int32_t kOutOfCashEntry = 13;
constexpr uint16_t kGoalTouchEnded = 217;

GestureManager* Gestures() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGestureManager() : nullptr;
}

// Default stream formatting keeps six significant digits, so 12345.678 is written as 12345.7.
// Goal::Load reads the text back with the matching stream extraction.
std::string FloatText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Puts the number in place of the first "%d" by plain replacement, so the text is not run as a
// printf format. A text without the marker comes back unchanged, and without a localization
// service the result is empty.
std::string OutOfCashText(int32_t missing) {
    GameServices* game = GameServices::Get();
    LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    std::string format = texts ? texts->GetStringByKey(kOutOfCashTable, std::to_string(kOutOfCashEntry)) : "";
    const size_t at = format.find("%d");
    if (at == std::string::npos) return format;
    return format.replace(at, 2, std::to_string(missing));
}

} // namespace

// The task keeps a plain reference to the goal that owns it, so the goal must stay at one address
// for as long as its tasks live.
GoalTask::GoalTask(std::unique_ptr<RequirementBase> requirement, Goal& goal, int32_t skipPrice,
                   int32_t trackingValue, std::string helpKey)
    : RequirementOwner(std::move(requirement)), skipPrice_(skipPrice), trackingValue_(trackingValue),
      helpKey_(std::move(helpKey)), goal_(goal) {}

// A skipped task shows no help. The goal is told in both cases, since it must recheck its tasks
// however this one was completed.
void GoalTask::OnRequirementCompleted() {
    if (!skipped_ && !helpKey_.empty()) ShowHelpPopup();
    goal_.OnTaskCompleted();
}

// The blocker is opened from the dialog's input callback, which looks the services up again
// instead of keeping a pointer from this call.
void GoalTask::ShowHelpPopup() const {
    GameServices* game = GameServices::Get();
    LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    goalscreens::PlaySound("EVT_TUTORIAL_ON");
    ShowTutorialTopDialog([] {
        if (GameServices* services = GameServices::Get()) services->GetHelpPopupBlocker().Open();
    });
    SetTutorialTopBackgroundFrame(kHelpFrame);
    ShowTutorialTopText(texts ? texts->GetStringByTableName(kHelpTexts, helpKey_) : std::string());
    SetTutorialTopIcon(ConstantsTable::GetInstance().Get(ConstantId::HelpPopupPortrait).GetString().c_str());
}

// A balance equal to the price is enough. With a price of 10 and a balance of 4 the shop opens
// with the missing 6 in its text, and the task stays as it was.
void GoalTask::Skip() {
    game::player::PlayerProfile* profile = game::player::CurrentProfile();
    if (!profile) return;
    const int32_t balance = profile->hardAccount.GetBalance();
    if (balance < skipPrice_) {
        goalscreens::OpenHardCashShop(OutOfCashText(skipPrice_ - balance));
        goalscreens::PlaySound("EVT_SPEND_OUTOFCASH");
        return;
    }
    // Set before Complete, so that OnRequirementCompleted already finds the flag when the
    // completion is reported from inside that call.
    skipped_ = true;
    GetRequirement()->Complete();
    profile->hardAccount.Spend(skipPrice_);
    goalscreens::PlaySound("EVT_GOALS_SKIP");
    TrackingEvents::TrackGoalSkipped(goal_.GetNumber(), trackingValue_, skipPrice_);
}

// The open_ test keeps a repeated callback from pushing the same receiver twice.
void HelpPopupBlocker::Open() {
    GestureManager* gestures = Gestures();
    if (!gestures || open_) return;
    gestures->PushInputLayer(this);
    open_ = true;
}

// Answers 1 for every event, including a null record; just the one touch type also closes the
// pop-up.
int32_t HelpPopupBlocker::OnInput(twf::CoreEvent* record) {
    if (record && record->type == kGoalTouchEnded) Close();
    return 1;
}

// The flag is cleared first, so a nested call returns at once. Without a gesture manager the sound
// and the hiding of the dialogs still happen.
void HelpPopupBlocker::Close() {
    if (!open_) return;
    open_ = false;
    if (GestureManager* gestures = Gestures()) {
        gestures->RemoveReceiver(this);
        gestures->ResetGestureState();
    }
    goalscreens::PlaySound("EVT_TUTORIAL_OFF");
    HideTutorialDialogs();
}

Goal::Goal(std::string id, std::string textKey, int32_t number, std::string image, std::string icon,
           int32_t requiredLevel, int32_t category, GoalManager* manager)
    : manager_(manager), id_(std::move(id)), textKey_(std::move(textKey)), number_(number),
      image_(std::move(image)), icon_(std::move(icon)), category_(category), requiredLevel_(requiredLevel) {}

std::string Goal::GetCategoryName(int32_t category) {
    return category >= 0 && category < kCategoryCount ? kCategoryNames[category] : std::string();
}

// Builds the requirement, hands it to a new task and then sets its parameters; tasks keep the
// order of the calls, which is also their index and their order in the save.
void Goal::AddTask(const std::string& requirementName, const std::string& p1, const std::string& p2,
                   const std::string& p3, int32_t skipPrice, int32_t trackingValue,
                   const std::string& helpKey) {
    if (requirementName.empty()) return;
    const RequirementFactory factory;
    std::unique_ptr<RequirementBase> requirement = factory.Create(requirementName);
    const bool fallback = !requirement;
    if (fallback) requirement = factory.Create(kFallbackRequirement);
    GAME_CHECK(requirement);
    // Taken before the move: the unique_ptr hands over ownership, but the requirement itself stays
    // where it is, so the reference remains valid.
    RequirementBase& made = *requirement;
    tasks_.push_back(
        std::make_unique<GoalTask>(std::move(requirement), *this, skipPrice, trackingValue, helpKey));
    made.SetParameters(p1, p2, p3);
    // The fallback gets its own first parameter in place of the record's, which was meant for
    // another kind of requirement.
    if (fallback) made.SetParameters(kFallbackTarget, p2, p3);
}

void Goal::Activate(RequirementQueue& queue) {
    active_ = true;
    for (const auto& task : tasks_)
        task->GetRequirement()->Activate(queue);
    // A negative time means never started. A goal loaded with 42.5 seconds goes on from there and
    // is not tracked as started again. done_ is tested after the tasks were activated, because a
    // task may complete during that step.
    if (time_ < 0.0f && !done_) {
        time_ = 0.0f;
        TrackingEvents::TrackGoalStarted(number_);
    }
}

// Runs once per completed task. In a goal of three tasks the first two calls refresh the list and
// return; the third finds no open requirement and finishes the goal.
void Goal::OnTaskCompleted() {
    PostCommand(uicommand::RefreshGoalList{false});
    for (const auto& task : tasks_)
        if (!task->GetRequirement()->IsCompleted()) return;
    done_ = true;
    if (manager_) manager_->ShowRewardsOfGoal(*this);
    // The cast drops the fraction, so 95.7 seconds are reported as 95.
    TrackingEvents::TrackGoalCompleted(number_, int32_t(time_), softReward_, xpReward_);
    // Save writes the time just for goals that are not done, so the key does not come back after
    // this.
    SettingsStore::GetInstance().Remove(GetTimeKey());
}

// Does not look at done_ itself: GoalManager::CompleteGoal checks that first and then moves the
// chain on.
void Goal::GiveReward() {
    game::player::PlayerProfile* profile = game::player::CurrentProfile();
    if (!profile) return;
    profile->softAccount.Add(softReward_, false);
    profile->AddXp(uint32_t(xpReward_));
}

void Goal::LocateTask(int32_t index) {
    if (RequirementBase* requirement = GetTaskRequirement(index)) requirement->Locate();
}

void Goal::SkipTask(int32_t index) {
    if (GoalTask* task = GetTask(index)) task->Skip();
}

std::string Goal::GetTimeKey() const {
    return kTimeKeyPrefix + std::to_string(number_);
}

// The order is done, new, then the tasks. Load and the skipping branch of GoalManager::Load both
// rely on it, so the three must change together.
void Goal::Save(SaveArchive& archive) const {
    archive.WriteBool(done_).WriteBool(new_);
    if (!done_) SettingsStore::GetInstance().Set(GetTimeKey(), FloatText(time_));
    for (const auto& task : tasks_)
        task->Save(archive);
}

void Goal::Load(SaveArchive& archive) {
    Load(archive, GetTaskCount());
}

void Goal::Load(SaveArchive& archive, int32_t storedTasks) {
    archive.ReadBool(done_).ReadBool(new_);
    SettingsStore& settings = SettingsStore::GetInstance();
    if (settings.Has(GetTimeKey())) {
        std::istringstream text(settings.Get(GetTimeKey()));
        float stored = time_;
        // A failed extraction may set the local to 0, so time_ is assigned only when a number was
        // read.
        if (text >> stored) time_ = stored;
    }
    // With three stored tasks and two present, two load and the third is stepped over. With one
    // stored and two present, the second keeps its fresh state. Either way the archive ends up at
    // the next goal's entry.
    for (int32_t i = 0; i < storedTasks && !archive.HasReadError(); ++i) {
        if (i < GetTaskCount())
            tasks_[size_t(i)]->Load(archive);
        else
            RequirementBase::SkipRecord(archive);
    }
}

RequirementBase* Goal::GetTaskRequirement(int32_t index) const {
    GoalTask* task = GetTask(index);
    return task ? task->GetRequirement() : nullptr;
}

int32_t Goal::GetTaskSkipPrice(int32_t index) const {
    GoalTask* task = GetTask(index);
    return task ? task->GetSkipPrice() : 0;
}

// The one range check for task indexes; the other index methods go through it and do nothing, or
// answer null or 0, for a bad index.
GoalTask* Goal::GetTask(int32_t index) const {
    return index >= 0 && index < GetTaskCount() ? tasks_[size_t(index)].get() : nullptr;
}
