#pragma once

#include "support/game/EconomyFixture.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "game/goals/AchievementList.h"
#include "game/goals/GoalManager.h"
#include "game/goals/RequirementBase.h"
#include "game/goals/RequirementFactory.h"
#include "game/goals/ShopAccess.h"
#include "game/tutorial/TutorialSequence.h"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

// The economy's Game with gestures and a profile, the goal manager, the achievements and the
// tutorial made fresh for each test, and the tracking events the goals send recorded.
class GoalsFixture : public EconomyFixture {
protected:
    struct Tracked {
        int32_t id;
        std::vector<int32_t> values;
    };

    void SetUp() override {
        EconomyFixture::SetUp();
        game_->UseGestures();
        makeProfile();
        tracked().clear();
        TrackingEvents::SetEnabled(true); // as at start: an island left loading turns it off
        TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
            tracked().push_back(Tracked{id, values});
        });
    }
    void TearDown() override {
        TrackingEvents::SetObserver(nullptr);
        game_->tutorialSequence.Clear();
        game_->goals.Clear();
        game_->achievements.Clear();
        EconomyFixture::TearDown();
    }

    static std::vector<Tracked>& tracked() {
        static std::vector<Tracked> events;
        return events;
    }
    static std::vector<Tracked> trackedOf(int32_t id) {
        std::vector<Tracked> found;
        for (const Tracked& event : tracked())
            if (event.id == id) found.push_back(event);
        return found;
    }

    static std::unique_ptr<RequirementBase> make(const std::string& name, const std::string& p1 = "",
                                                 const std::string& p2 = "", const std::string& p3 = "") {
        std::unique_ptr<RequirementBase> requirement = RequirementFactory().Create(name);
        if (requirement) requirement->SetParameters(p1, p2, p3);
        return requirement;
    }
    // The frame's goal-manager pass: deferred listening starts and stops.
    void update(float seconds = 0.0f) { game_->goals.Update(seconds); }
    // Sends a requirement event with two text or number parameters.
    static bool send(int32_t kind, RequirementParam first = {}, RequirementParam second = {},
                     int32_t third = 0) {
        RequirementEvent event(kind);
        event.param1 = std::move(first);
        event.param2 = std::move(second);
        event.param3 = third;
        return event.Send();
    }
};

// Holds a requirement and counts what it tells.
class CountingOwner : public RequirementOwner {
public:
    explicit CountingOwner(std::unique_ptr<RequirementBase> requirement)
        : RequirementOwner(std::move(requirement)) {}
    void OnRequirementCompleted() override { ++completions; }
    void OnRequirementListening() override { ++listenings; }
    int completions = 0;
    int listenings = 0;
};

} // namespace gametest
