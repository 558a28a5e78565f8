// The campaign map's machine: clip ends across visits, the functions of the selected mission when
// none is selected, the pin's trip and the cutscene pages.
#include "CampaignMapFixture.h"

#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "core/memory/UnitHeap.h"

#include <gtest/gtest.h>

namespace {

using gametest::CampaignMapFixture;
using lumora::core::vector3df;

class CampaignMachineTest : public CampaignMapFixture {
protected:
    CampaignStateMachine& machine() { return mode_->GetMachine(); }
    // Reads the global in which a test's Lua line leaves its results, as run() returns nothing.
    std::string shown() { return machine().GetScript().ReadGlobal("shown").AsText(); }
    // Finds the scene by the name makeScene gave it, so the map must have been entered.
    Timeline pathsTimeline() {
        lumora::scene::ISceneNode* root = scene_->getRootSceneNode();
        return timelineOf(root->getSceneNodeFromName("paths"));
    }
};

TEST_F(CampaignMachineTest, OnTheThirdVisitAPathClipEndReachesTheScriptOnce) {
    // Two full visits come first: a listener left behind by each of them would make the clip's end
    // arrive up to three times.
    for (int32_t visit = 0; visit < 2; ++visit) {
        enter();
        exit();
    }
    enter();
    clearLog();
    run("API_PlayNewPathAnimation()");
    const Timeline timeline = pathsTimeline();
    // With one mission won the second is current, and the clip carries the name of its node.
    EXPECT_STREQ("MAP01_02_01", timeline->getClipName(timeline->getCurrentClip()));
    // The clip is 500 long, so a step of 1000 runs past its end.
    timeline->update(1000.0f);
    EXPECT_EQ("AnimationEvent|PathAnimationEnded;", log());
}

TEST_F(CampaignMachineTest, AClipEndAfterLeavingReachesNoScript) {
    enter();
    // Taken while the map is still entered; the counted pointer keeps the timeline usable after
    // exit().
    const Timeline timeline = pathsTimeline();
    exit();
    clearLog();
    timeline->update(1000.0f);
    EXPECT_EQ("", log());
}

TEST_F(CampaignMachineTest, WithEveryMissionWonAndNoneSelectedTheSelectionsFunctionsDoNothing) {
    // Three missions have the indexes 0 to 2, so 3 lies past the last one and nothing is selected.
    game_->campaign.SetUnlockedIndex(3);
    enter();
    ASSERT_FALSE(game_->campaign.GetSelectedMission());
    const vector3df target = mode_->GetCameraTarget()->getPosition();
    for (const char* call : {"API_MoveCameraToSelectedMission(true)", "API_MoveCameraToUnlockedArchipelago()",
                             "API_ShowSelectedMissionDialog()", "API_PlayCurrentMissionMarkerAnimation()",
                             "API_ShowMarkerOnCurrentMission()"}) {
        // Without a selection a call must leave no trace: no animator on the camera's target, no
        // change of its position and no effect.
        run(call);
        EXPECT_TRUE(mode_->GetCameraTarget()->getAnimators().empty()) << call;
        EXPECT_EQ(target, mode_->GetCameraTarget()->getPosition()) << call;
        EXPECT_TRUE(game_->effects.GetSpawnedEffects().empty()) << call;
    }
    EXPECT_TRUE(pin_ && !pin_->isEffectivelyVisible()) << "the pin hides once the campaign is finished";
}

TEST_F(CampaignMachineTest, ThePinsTripLastsItsClipAndItsLandingIsReported) {
    struct Case {
        int32_t clipMs;
        int32_t framesToLand; // of 10 ms; the arrival is heard one frame after reaching the node
    };
    for (const Case c : {Case{kPinClipMs, kPinClipMs / 10 + 1}, Case{0, 0}}) {
        // The pin's timeline reads this array through pinClips_, so the length is set before the
        // visit begins. 800 ms make 80 steps of 10 ms and one more for the report, 81 in all; with
        // length 0 the landing is reported within the call itself.
        pinClipList_[0].End = c.clipMs;
        enter();
        clearLog();
        recorder_->events.clear();
        run("API_MovePinToNewMission()");
        int32_t frames = 0;
        // The limit ends the loop if the landing is never reported, and the frame count then fails
        // the check.
        while (count(log(), "PinAnimationEnded") == 0 && frames < 1000) {
            pin_->animateAnimators(10);
            ++frames;
        }
        EXPECT_NEAR(c.framesToLand, frames, 1) << c.clipMs;
        EXPECT_EQ(vector3df(10.0f, 0.0f, 0.0f), pin_->getPosition()) << c.clipMs;
        EXPECT_EQ("AnimationEvent|PinAnimationEnded;", log()) << c.clipMs;
        EXPECT_EQ(std::vector<int32_t>{62}, recorder_->kinds()) << c.clipMs;
        const Timeline timeline = timelineOf(pin_);
        EXPECT_STREQ("land", timeline->getClipName(timeline->getCurrentClip())) << c.clipMs;
        exit();
    }
}

TEST_F(CampaignMachineTest, TheCompletedMissionsCutsceneShowsItsPagesAndAnUnlistedOneAnswersFalse) {
    Cutscene story{"story", {{"page_one", "one.tga"}, {"page_two", "two.tga"}}};
    game_->campaign.AddCutscene(story);
    // The records are replaced by copies that name a cutscene: the second names a listed one, the
    // first one that does not exist.
    boost::shared_ptr<MissionRecord> withStory(new MissionRecord(*game_->campaign.GetMissions()[1]));
    withStory->cutsceneName = "story";
    game_->campaign.GetMissions()[1] = withStory;
    boost::shared_ptr<MissionRecord> unlisted(new MissionRecord(*game_->campaign.GetMissions()[0]));
    unlisted->cutsceneName = "nowhere";
    game_->campaign.GetMissions()[0] = unlisted;

    enter();
    exit(); // remembers the second mission
    // The second mission was current on the visit just ended and is now won, so its cutscene is
    // due on the next visit.
    game_->campaign.SetUnlockedIndex(2);
    enter();
    GestureManager& gestures = *game_->GetGestureManager();
    const size_t layers = gestures.GetLayerCount();
    // The first true is the check, the next two are the story's two pages, and the final false
    // says that no page is left.
    run("shown = tostring(API_CheckIfCutsceneToShow()) .. tostring(API_ShowCutsceneDialog()) .. "
        "tostring(API_ShowCutsceneDialog()) .. tostring(API_ShowCutsceneDialog())");
    EXPECT_EQ("truetruetruefalse", shown());
    EXPECT_EQ(layers + 2, gestures.GetLayerCount());
    clearLog();
    TouchGesture ended;
    ended.type = twf::IET_TOUCHPAD_ENDED;
    // The answer 1 means that the input took the touch; the script hears of it through one event.
    EXPECT_EQ(1, machine().GetFullScreenInput().OnInput(&ended));
    EXPECT_EQ("CampaignEvent|FullScreenInput;", log());
    run("API_HideCutsceneDialog() API_HideCutsceneDialog()");
    // After the hide calls the count must be exactly what it was before the dialog, or gestures
    // meant for the map would meet a leftover layer.
    EXPECT_EQ(layers, gestures.GetLayerCount());
    exit();

    game_->campaign.SetUnlockedIndex(0);
    enter();
    exit(); // remembers the first mission, whose cutscene is not listed
    game_->campaign.SetUnlockedIndex(1);
    enter();
    run("shown = tostring(API_CheckIfCutsceneToShow()) .. tostring(API_ShowCutsceneDialog())");
    // The check is content with a mission that names a cutscene; showing it needs the cutscene
    // itself and so answers false.
    EXPECT_EQ("truefalse", shown());
}

TEST_F(CampaignMachineTest, ThePathEffectTravelsFromTheLastSpotToTheCurrentOneAndThenLeaves) {
    setText(ConstantId::MapPathFx, "fx_path");
    enter();
    run("API_PlayNewPathFx()");
    // Held here as well, so the node can still be examined after the machine has let go of it.
    const NodePtr carrier = machine().GetPathFxNode();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(scene_->getRootSceneNode(), carrier->getParent());
    const auto& spawned = game_->effects.GetSpawnedEffects();
    ASSERT_EQ(1u, spawned.size());
    EXPECT_EQ("fx_path", spawned[0].templateName);
    int32_t frames = 0;
    // Nothing else drives the frames, so the test moves the carrier's animators and the machine by
    // hand, 10 ms at a time. Ten units take about 1.82 s, or 182 steps, and the tolerance of 0.03
    // s allows three steps either way.
    while (machine().GetPathFxNode() && frames < 1000) {
        carrier->animateAnimators(10);
        machine().Update(0.0f);
        ++frames;
    }
    EXPECT_NEAR(10.0f / 5.5f, frames / 100.0f, 0.03f) << "ten units at 5.5 a second";
    EXPECT_EQ(vector3df(10.0f, 0.0f, 0.0f), carrier->getPosition());
    EXPECT_EQ(nullptr, carrier->getParent());
}

TEST_F(CampaignMachineTest, WithOneSpotThereIsNoPathToTravel) {
    // With the index at 0 the last spot and the current one are the same.
    game_->campaign.SetUnlockedIndex(0);
    enter();
    run("API_PlayNewPathFx() API_MovePinToNewMission()");
    EXPECT_FALSE(machine().GetPathFxNode());
    // The one animator is the holder of the pin's timeline; a trip would have added another.
    EXPECT_TRUE(pin_->getAnimators().size() == 1u) << "only the pin's clips";
}

// Before any mission is won the first spot stands for the last mission: a record of the game's own,
// which the pools hold.
TEST_F(CampaignMachineTest, TheFirstVisitsLastMissionComesFromThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    game_->campaign.SetUnlockedIndex(0);
    ASSERT_EQ(game_->campaign.GetUnlockedCount(), 1);
    enter();
    ASSERT_TRUE(machine().GetLastMission());
    // A result of zero or more is the pool that holds the record.
    EXPECT_GE(UnitHeap::PoolHolding(machine().GetLastMission().get()), 0);
}

} // namespace
