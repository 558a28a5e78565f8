// The sample data's campaign map and lottery scenes, as the build writes them, carry what the sample
// constants and missions name: a map node per mission with the camera's bounds, a path clip per
// mission, the archipelagos', pin's and marker's clips (each lasting), the marker's pickable box, the
// lottery camera with its resting clip and the boat's and bell's clips; and the bundle holds every
// picture the missions' screens show.
#include "support/game/SampleModelsFixture.h"

#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/ITimelineController.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "sampledata/CampaignRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class SampleCampaignModelsTest : public gametest::SampleModelsTest {
protected:
    void SetUp() override {
        SampleModelsTest::SetUp();
        std::string error;
        ASSERT_TRUE(sampledata::ReadCampaignSource(SAMPLE_CAMPAIGN, campaign_, error)) << error;
    }
    static lumora::scene::ITimelineController* Timeline(const SceneRootPtr& scene) {
        if (!scene || scene->getAnimators().empty()) return nullptr;
        return scene->getAnimators().front()->getTimelineController().get();
    }
    // Every clip is there and lasts.
    static void ExpectClips(const SceneRootPtr& scene, const std::vector<std::string>& clips,
                            const std::string& what) {
        lumora::scene::ITimelineController* timeline = Timeline(scene);
        ASSERT_NE(timeline, nullptr) << what;
        for (const std::string& clip : clips) {
            const int32_t index = timeline->findClip(clip.c_str());
            ASSERT_GE(index, 0) << what << ": " << clip;
            EXPECT_GT(timeline->getClipDuration(index), 0.0f) << what << ": " << clip;
        }
    }
    std::vector<std::string> StoryNodes() const {
        std::vector<std::string> nodes;
        for (const sampledata::MissionSource& mission : campaign_.missions)
            if (!mission.encounter) nodes.push_back(mission.nodeId);
        return nodes;
    }

    sampledata::CampaignSource campaign_;
};

TEST_F(SampleCampaignModelsTest, TheMapHasEveryMissionsNodeTheBoundsAndTheArchipelagosClips) {
    const SceneRootPtr map = Load(constants_[327]);
    ASSERT_TRUE(map);
    ASSERT_EQ(StoryNodes().size(), 3u) << "three sample missions";
    for (const std::string& node : StoryNodes()) {
        const auto found = map->getSceneNodeFromName(node.c_str());
        ASSERT_TRUE(found) << node;
        EXPECT_TRUE(found->getChildren().empty()) << node << " takes its marker";
        EXPECT_TRUE(map->getSceneNodeFromName(node.substr(0, 5).c_str())) << "the archipelago of " << node;
    }
    const auto low = map->getSceneNodeFromName(constants_[258].c_str());
    const auto high = map->getSceneNodeFromName(constants_[259].c_str());
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->getPosition().X, high->getPosition().X);
    EXPECT_GT(low->getPosition().Z, high->getPosition().Z);
    ExpectClips(map,
                {constants_[345], constants_[346], constants_[347], constants_[348], StoryNodes().back()},
                "map");
}

TEST_F(SampleCampaignModelsTest, EachMissionHasItsPathClipAndTheLabelsLoadInEveryLanguage) {
    ExpectClips(Load(constants_[328]), StoryNodes(), "paths");
    for (const int overlay : {341, 342, 343, 344})
        EXPECT_TRUE(Load(constants_[overlay])) << overlay;
    EXPECT_TRUE(Load(constants_[336])) << "the backdrop";
}

TEST_F(SampleCampaignModelsTest, TheMarkerHasItsThreeClipsAndAPickableBoxAndThePinItsTwo) {
    const SceneRootPtr marker = Load(constants_[329]);
    ExpectClips(marker, {"current", "unlocked", "locked"}, "marker");
    ASSERT_TRUE(marker);
    const auto box = marker->getSceneNodeFromName("bbox");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getParent(), marker.get()) << "a tap's node is the box, its marker its parent";
    EXPECT_TRUE(box->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MESH)) << "the box has a size";
    ExpectClips(Load(constants_[330]), {constants_[339], constants_[340]}, "pin");
}

TEST_F(SampleCampaignModelsTest, TheLotteryCameraBoatAndBellHaveTheirClips) {
    const SceneRootPtr camera = Load(constants_[404]);
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_ORIENTED_CAMERA));
    ExpectClips(camera, {constants_[417]}, "lottery camera");
    ExpectClips(Load(constants_[402]),
                {constants_[406], constants_[407], constants_[408], constants_[409], constants_[412],
                 constants_[413]},
                "boat");
    ExpectClips(Load(constants_[403]), {constants_[421]}, "bell");
}

// The pictures of the menus' icons folder that a mission's screens show: a story mission's enemy on its
// card, every mission's picture in full over its opening text, and the pages of its cutscene.
TEST_F(SampleCampaignModelsTest, EveryPictureTheMissionsScreensShowIsInTheBundle) {
    const std::string icons = std::string(BUNDLE_MODELS) + "/../menus/icons/";
    const std::string tga = ".tga";
    std::vector<std::string> pictures;
    for (const sampledata::MissionSource& mission : campaign_.missions) {
        if (!mission.encounter) pictures.push_back(mission.icon + tga);
        std::string full = mission.picture;
        const size_t extension = full.find(tga);
        ASSERT_NE(extension, std::string::npos) << mission.id << ": " << full;
        pictures.push_back(full.insert(extension, "_FULL"));
    }
    for (const sampledata::CutsceneSource& cutscene : campaign_.cutscenes)
        for (const auto& page : cutscene.pages)
            pictures.push_back(page.second);
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures)
        EXPECT_TRUE(std::filesystem::is_regular_file(icons + picture)) << picture;
}

} // namespace
