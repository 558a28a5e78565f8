// The campaign map mode: the markers of the missions, taps and the HUD's previous and next buttons,
// drags and pinches, and the map camera's moves.
#include "CampaignMapFixture.h"

#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/scriptedmodes/campaign/CampaignMapCamera.h"

#include <gtest/gtest.h>

namespace {

using gametest::CampaignMapFixture;
using lumora::core::vector3df;

// Drives the campaign map mode from outside and checks what it leaves behind. The tests enter the
// mode, feed it touches, HUD commands or Lua calls, then read the campaign's selected node, the
// text of log(), the input layers or the camera. The unlocked index is set before enter(), because
// entering selects the current mission. The log is cleared right before the step under test, so
// what entering wrote doesn't count.
class CampaignMapModeTest : public CampaignMapFixture {
protected:
    static std::string currentClip(const NodePtr& missionNode) {
        const Timeline timeline = timelineOf(missionNode->getSceneNodeFromName("marker"));
        return timeline->getClipName(timeline->getCurrentClip());
    }
    static int32_t boxId(const NodePtr& missionNode) {
        return missionNode->getSceneNodeFromName("bbox")->getID();
    }
    // The gesture carries no position: tests choose what a tap hits through collider_->at
    // beforehand. The result is the mode's own answer, true when it consumed the touch.
    bool touch(int32_t type, int32_t kind) {
        TouchGesture gesture;
        gesture.type = uint16_t(type);
        gesture.SetKind(kind);
        return mode_->HandleInput(&gesture);
    }
    // Post only queues the event; dispatching the queue here makes the command's effects visible
    // as soon as this returns.
    void command(const char* argument) {
        engine::swf::FlashScriptCommandEvent("Campaign", argument, 0).Post();
        game_->getEventManager().dispatchQueuedEvents();
    }
    std::string selectedNode() { return game_->campaign.GetSelectedNodeId(); }
};

TEST_F(CampaignMapModeTest, TheWonTheCurrentAndTheLockedMissionGetTheirMarkers) {
    enter();
    struct Case {
        const char* node;
        const char* clip;
        int32_t pickId;
    };
    // One mission of each state, with the second mission as the current one. The locked mission's
    // box keeps id 0 instead of the marker's pick id.
    const Case cases[] = {{"MAP01_01_01", "unlocked", CampaignMapMode::kMarkerPickId},
                          {"MAP01_02_01", "current", CampaignMapMode::kMarkerPickId},
                          {"MAP02_01_01", "locked", 0}};
    for (const Case& c : cases) {
        const NodePtr node = missionNode(c.node);
        // Stops the test when a node has anything but its single marker, since the lines below
        // dereference what they find under it.
        ASSERT_EQ(1u, node->getChildren().size()) << c.node;
        EXPECT_EQ(c.clip, currentClip(node)) << c.node;
        EXPECT_EQ(c.pickId, boxId(node)) << c.node;
    }
    EXPECT_EQ((std::vector<std::string>{"MAP01_01_01", "MAP01_02_01"}), mode_->GetRevealedSpots());
    EXPECT_TRUE(mode_->IsNewSpotRevealed());
    EXPECT_EQ("MAP01_02_01", selectedNode()) << "the current mission is selected on entry";
}

TEST_F(CampaignMapModeTest, ATapOnAMarkerSelectsItsNodesMissionAndTellsTheScript) {
    game_->campaign.SetUnlockedIndex(0);
    enter();
    clearLog();
    collider_->at = vector3df(40.0f, 0.0f, 40.0f);
    EXPECT_TRUE(touch(twf::IET_TOUCHPAD_ENDED, TouchGesture::TAP)) << "a tap on nothing is consumed";
    EXPECT_EQ("", log());

    collider_->at = vector3df(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(touch(twf::IET_TOUCHPAD_ENDED, TouchGesture::TAP));
    EXPECT_EQ("MAP01_01_01", selectedNode());
    EXPECT_EQ("CampaignEvent|MissionSelected;", log());

    clearLog();
    // The third mission's place, still locked at index 0, so the hit changes nothing and the
    // script hears nothing.
    collider_->at = vector3df(10.0f, 0.0f, 100.0f);
    touch(twf::IET_TOUCHPAD_ENDED, TouchGesture::TAP);
    EXPECT_EQ("", log()) << "a locked marker cannot be picked";
}

TEST_F(CampaignMapModeTest, NextAndPreviousWalkTheRevealedSpotsAndWrap) {
    struct Case {
        int32_t unlocked;
        const char* selected;
        const char* argument;
        const char* expected; // the selection afterwards
        bool told;
    };
    // At index 1 the spots are MAP01_01_01 and MAP01_02_01, so next from the second wraps to the
    // first, and previous from the first wraps to the second. From a selection off the spots the
    // two differ: next keeps it silently, previous goes to the last spot.
    const Case cases[] = {
        {1, "MAP01_02_01", "NextMission", "MAP01_01_01", true},
        {1, "MAP01_01_01", "NextMission", "MAP01_02_01", true},
        {1, "MAP01_01_01", "PreviousMission", "MAP01_02_01", true},
        {1, "MAP03_01_01", "NextMission", "MAP03_01_01", false}, // an encounter off the spots
        {1, "MAP03_01_01", "PreviousMission", "MAP01_02_01", true},
        {1, "MAP02_01_01", "NextMission", "MAP02_01_01", false}, // a locked node: nothing selected
        {0, "MAP01_01_01", "NextMission", "MAP01_01_01", false}, // one spot
        {1, "MAP01_01_01", "Elsewhere", "MAP01_01_01", false},
    };
    for (const Case& c : cases) {
        game_->campaign.SetUnlockedIndex(c.unlocked);
        enter();
        // Must follow enter(), which would otherwise replace this selection with the current
        // mission.
        game_->campaign.SelectMission(c.selected);
        clearLog();
        command(c.argument);
        EXPECT_EQ(c.expected, selectedNode()) << c.selected << " " << c.argument;
        EXPECT_EQ(c.told ? "CampaignEvent|MissionSelected;" : "", log()) << c.selected << " " << c.argument;
        exit();
    }
}

TEST_F(CampaignMapModeTest, ADragMovesNothingWhilePanningIsOff) {
    enter();
    GestureManager& gestures = *game_->GetGestureManager();
    const size_t layers = gestures.GetLayerCount();
    run("API_DisableCameraPanning()");
    EXPECT_FALSE(touch(twf::IET_TOUCHPAD_MOVED, TouchGesture::NONE));
    EXPECT_EQ(layers, gestures.GetLayerCount());
    run("API_EnableCameraPanning()");
    touch(twf::IET_TOUCHPAD_MOVED, TouchGesture::NONE);
    EXPECT_EQ(layers + 1, gestures.GetLayerCount()) << "the camera takes the rest of the drag";
    // Takes off the layer the drag added, so the gesture manager is left as it was found.
    gestures.PopInputLayer();
}

TEST_F(CampaignMapModeTest, APinchIsConsumedAndLeavesTheDistance) {
    ConstantsTable::GetInstance().GetMutable(ConstantId::MapCameraDistance)->SetFloat(30.0f);
    CampaignMapCamera camera;
    // The pinch is checked against the distance read back here, not against the constant set
    // above.
    const float distance = camera.GetZoom();
    twf::TouchEvent pinch;
    pinch.type = twf::IET_TOUCHPAD_PINCH;
    pinch.x = 300;
    EXPECT_EQ(1, camera.OnInput(&pinch));
    EXPECT_EQ(distance, camera.GetZoom());
}

TEST_F(CampaignMapModeTest, TheCameraReachesANodeAHundredUnitsAwayInAboutTwoPointEightThreeSeconds) {
    game_->campaign.SetUnlockedIndex(2);
    enter();
    // The third mission, selected on entry at index 2, lies at z 100, so starting at z 0 makes the
    // way 100 units long.
    mode_->GetCameraTarget()->setPosition(vector3df(10.0f, 0.0f, 0.0f));
    clearLog();
    run("API_MoveCameraToSelectedMission()");
    constexpr uint32_t kFrameMs = 10;
    int32_t frames = 0;
    // The bound of 1000 frames, ten seconds of map time, turns a move that never ends into a
    // failure instead of a hang.
    while (count(log(), "CameraAnimationEnded") == 0 && frames < 1000) {
        mode_->GetCameraTarget()->animateAnimators(kFrameMs);
        ++frames;
    }
    // Twice the square root of two seconds without frames; in steps of 10 ms the move brakes late
    // and lands a few tenths earlier, never later.
    const float seconds = frames * kFrameMs / 1000.0f;
    // The bounds allow 260 to 284 frames; the ideal 2.828 seconds rounds up to 283 frames, which
    // leaves one to spare.
    EXPECT_GE(seconds, 2.6f);
    EXPECT_LE(seconds, 2.84f);
    EXPECT_EQ("AnimationEvent|CameraAnimationEnded;", log());
    EXPECT_EQ(vector3df(10.0f, 0.0f, 100.0f), mode_->GetCameraTarget()->getPosition());
}

TEST_F(CampaignMapModeTest, LeavingPutsTheIslandsCameraBackAndRemembersTheUnlockedMission) {
    // Taken before entering, because the mode makes its own camera the active one.
    lumora::scene::CCameraSceneNode* before = scene_->getActiveCamera();
    enter();
    EXPECT_EQ(mode_->GetCamera(), scene_->getActiveCamera());
    exit();
    EXPECT_EQ(before, scene_->getActiveCamera());
    EXPECT_EQ(game_->campaign.GetMissions()[1], mode_->GetRememberedMission());
    EXPECT_TRUE(mode_->GetRevealedSpots().empty());
}

} // namespace
