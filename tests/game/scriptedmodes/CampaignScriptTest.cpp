// The campaign map's script the bundle ships, on the map of stand-in scenes: a visit with nothing new
// shows the current mission at once; after a victory it shows the won mission's cutscene, then grows
// the path to the new mission, raises its archipelago, flies there and marks the mission.
#include "CampaignMapFixture.h"

#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using gametest::CampaignMapFixture;
using lumora::core::vector3df;

constexpr uint32_t kFrameMs = 10;
constexpr int32_t kMostFrames = 1000;
// The stand-in map's second and third missions (CampaignMapFixture).
const vector3df kSecondMission(10.0f, 0.0f, 0.0f);
const vector3df kThirdMission(10.0f, 0.0f, 100.0f);

class CampaignScriptTest : public CampaignMapFixture {
protected:
    void SetUp() override {
        CampaignMapFixture::SetUp();
        std::ifstream shipped(std::string(SAMPLE_SCRIPTS) + "/campaign.lua", std::ios::binary);
        ASSERT_TRUE(shipped.good());
        files_.PutBytes("campaign.lua", std::vector<uint8_t>(std::istreambuf_iterator<char>(shipped), {}));
    }
    Timeline sceneTimeline(const char* name) {
        return timelineOf(scene_->getRootSceneNode()->getSceneNodeFromName(name));
    }
    static std::string currentClip(const Timeline& timeline) {
        return timeline->getClipName(timeline->getCurrentClip());
    }
    bool spawned(const std::string& effect) const {
        for (const auto& each : game_->effects.GetSpawnedEffects())
            if (each.templateName == effect) return true;
        return false;
    }
    // Frames of the camera's flight until it rests, then one of the map.
    void flyCamera() {
        for (int32_t frames = 0; !mode_->GetCameraTarget()->getAnimators().empty() && frames < kMostFrames;
             ++frames)
            mode_->GetCameraTarget()->animateAnimators(kFrameMs);
        mode_->Update(0.0f);
    }
};

TEST_F(CampaignScriptTest, AVisitWithNothingNewShowsTheCurrentMissionAtOnce) {
    enter();
    EXPECT_EQ(kSecondMission, mode_->GetCameraTarget()->getPosition());
    EXPECT_EQ(kSecondMission, pin_->getPosition());
    EXPECT_EQ("MAP01_02_01", currentClip(sceneTimeline("paths")));
    EXPECT_TRUE(spawned("fx_current")) << "the current mission's marker plays";
    EXPECT_TRUE(mode_->IsPanningEnabled());
}

TEST_F(CampaignScriptTest, AfterAVictoryTheCutscenePathArchipelagoAndPinShowTheNewMission) {
    game_->campaign.AddCutscene(Cutscene{"story", {{"page_one", "one.tga"}}});
    boost::shared_ptr<MissionRecord> withStory(new MissionRecord(*game_->campaign.GetMissions()[1]));
    withStory->cutsceneName = "story";
    game_->campaign.GetMissions()[1] = withStory;
    enter();
    exit(); // remembers the second mission
    game_->campaign.SetUnlockedIndex(2);
    GestureManager& gestures = *game_->GetGestureManager();
    const size_t layers = gestures.GetLayerCount();
    enter();
    EXPECT_FALSE(mode_->IsPanningEnabled()) << "the map holds still while it shows what is new";
    mode_->Update(0.0f);
    ASSERT_EQ(layers + 1, gestures.GetLayerCount()) << "the cutscene's page waits for a touch";
    game_->effects.Clear();

    TouchGesture ended;
    ended.type = twf::IET_TOUCHPAD_ENDED;
    mode_->GetMachine().GetFullScreenInput().OnInput(&ended);
    EXPECT_EQ(layers, gestures.GetLayerCount()) << "the only page is closed";
    const Timeline paths = sceneTimeline("paths");
    EXPECT_EQ("MAP02_01_01", currentClip(paths)) << "the new path grows";
    EXPECT_FALSE(spawned("fx_current"));

    paths->update(1000.0f);
    const Timeline map = sceneTimeline("map");
    EXPECT_EQ("MAP02_01_01", currentClip(map)) << "the new archipelago rises";
    EXPECT_NE(kThirdMission, mode_->GetCameraTarget()->getPosition());

    map->update(1000.0f);
    flyCamera();
    EXPECT_EQ(kThirdMission, mode_->GetCameraTarget()->getPosition());
    EXPECT_TRUE(spawned("fx_current")) << "the new mission is marked";
    EXPECT_TRUE(mode_->IsPanningEnabled());
}

} // namespace
