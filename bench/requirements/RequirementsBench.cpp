// One care event delivered to what listens in a frame of play: four goals, forty achievements and a
// tutorial step, registered with the event manager by the goal manager; and the floor, a Boost.Signals2
// signal whose slots do the same matching and counting.
#include "core/events/RequirementEvent.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementList.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/tutorial/TutorialSequence.h"
#include "support/TestApp.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCareDone = 3;
constexpr int kGoals = 4;
constexpr int kAchievements = 40;
// Far targets: nothing completes while the benchmark runs.
constexpr const char* kFarTarget = "2000000000";

void BuildListeners(GoalManager& goals, AchievementList& achievements, TutorialSequence& tutorial) {
    for (int i = 0; i < kGoals; ++i) {
        auto goal = std::make_unique<Goal>("goal" + std::to_string(i), "G", i, "", "", 0, i, &goals);
        goal->AddTask("GoalStart_MonsterName_SpecificNeed_Xtimes", "ANY", "eat", kFarTarget, 0, 0, "");
        goals.AddGoal(std::move(goal));
    }
    for (int i = 0; i < kAchievements; ++i) {
        auto achievement = std::make_unique<Achievement>("a" + std::to_string(i), "A", "", 0, 0, i);
        for (int32_t tier = 0; tier < Achievement::kTierCount; ++tier)
            achievement->SetTier(tier, "GoalStart_MonsterName_SpecificNeed_Xtimes",
                                 "mon_" + std::to_string(i % 5), "ANY", kFarTarget, 0, 0);
        achievements.Add(std::move(achievement));
    }
    auto step = std::make_unique<TutorialStep>("step", "TEXT", tutorial);
    step->SetRequirement("GoalStart_MonsterName_X_Needs", "mon_none", "", "");
    tutorial.AddStep(std::move(step));
    goals.StartGoals();
    achievements.ActivateAll();
    tutorial.GetStep(0)->Activate(goals);
    goals.Update(0.0f);
}

void BM_RequirementEvents(benchmark::State& state) {
    testsupport::TestApp app;
    GoalManager goals;
    AchievementList achievements(goals);
    TutorialSequence tutorial(goals);
    BuildListeners(goals, achievements, tutorial);
    for (auto _ : state) {
        RequirementEvent event(kCareDone, "mon_1", "eat");
        benchmark::DoNotOptimize(event.Send());
    }
    tutorial.Clear();
    achievements.Clear();
    goals.Clear();
}
BENCHMARK(BM_RequirementEvents);

// The same forty-five conditions as slots: each compares the monster and the need and counts.
void BM_Signals2Floor(benchmark::State& state) {
    boost::signals2::signal<void(const std::string&, const std::string&)> careDone;
    std::vector<int64_t> counts(kGoals + kAchievements + 1, 0);
    for (int i = 0; i < kGoals; ++i)
        careDone.connect(
            [&counts, i](const std::string&, const std::string& need) { counts[i] += need == "eat"; });
    for (int i = 0; i < kAchievements; ++i) {
        const std::string monster = "mon_" + std::to_string(i % 5);
        careDone.connect([&counts, i, monster](const std::string& who, const std::string&) {
            counts[kGoals + i] += who == monster;
        });
    }
    careDone.connect(
        [&counts](const std::string& who, const std::string&) { counts.back() += who == "mon_none"; });
    for (auto _ : state) {
        const std::string monster = "mon_1";
        const std::string need = "eat";
        careDone(monster, need);
    }
    benchmark::DoNotOptimize(counts.data());
}
BENCHMARK(BM_Signals2Floor);

} // namespace
