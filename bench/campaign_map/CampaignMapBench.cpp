// The campaign map's Enter with 60 story missions (a marker for each) against a 100 ms hitch and
// against 60 plain clones of the marker scene, the floor of what placing the markers costs.
#include "common/FloorRatio.h"
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/FxInstanceManager.h"
#include "game/economy/CampaignProgress.h"
#include "game/scriptedmodes/campaign/CampaignMapMode.h"
#include "lumora/animation/AnimationRecords.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/LightSceneNode.h"
#include "support/AppFixture.h"
#include "support/RecordingVideoDriver.h"
#include "support/ScriptFiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

constexpr int32_t kMissions = 60;
// Missions before this one are won, so the map shows every kind of marker.
constexpr int32_t kUnlockedMissions = kMissions / 2;
constexpr float kMissionSpacing = 10.0f;
constexpr double kHitchMs = 100.0;
constexpr double kMilliseconds = 1e3;
constexpr char kScript[] = "function init() end\n"
                           "function update(dt) end\n"
                           "function event(c, n, v) end\n";

const lumora::collada::SAnimationClip kMarkerClipList[] = {
    {"current", 0, 100}, {"unlocked", 100, 200}, {"locked", 200, 300}};
const lumora::collada::SAnimationClipTable kMarkerClips{3, kMarkerClipList};

// Holds a node's timeline and moves nothing; a clone holds a timeline of its own over the same clips.
class ClipHolder : public lumora::scene::ISceneNodeAnimator {
public:
    explicit ClipHolder(const lumora::collada::SAnimationClipTable* clips) : clips_(clips) {
        boost::intrusive_ptr<lumora::collada::CTimelineController> timeline =
            new lumora::collada::CTimelineController();
        timeline->setClipTable(clips);
        setTimelineController(timeline);
    }
    void animateNode(lumora::scene::ISceneNode*, uint32_t) override {}
    boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> createClone() override {
        return new ClipHolder(clips_);
    }

private:
    const lumora::collada::SAnimationClipTable* clips_;
};

NodePtr EmptyNode(const std::string& name) {
    NodePtr node = new lumora::scene::CEmptySceneNode(0);
    node->setName(name.c_str());
    return node;
}

std::string NodeIdOf(int32_t mission) {
    return "MAP01_" + std::to_string(mission);
}

NodePtr MarkerScene() {
    NodePtr marker = EmptyNode("marker");
    marker->addChild(EmptyNode("bbox"));
    marker->addAnimator(new ClipHolder(&kMarkerClips));
    return marker;
}

// The map's scenes as stand-ins: a map with a node for each mission, empty paths, pin and backdrop,
// and every marker a clone of one marker scene, as a cache of loaded scenes would hand it out.
NodePtr StandInScene(const std::string& path, const NodePtr& marker) {
    if (path == "marker") return marker->clone();
    NodePtr root = EmptyNode(path);
    if (path == "map") {
        for (int32_t i = 0; i < kMissions; ++i) {
            NodePtr node = EmptyNode(NodeIdOf(i));
            node->setPosition(lumora::core::vector3df(kMissionSpacing * float(i), 0.0f, 0.0f));
            root->addChild(node);
        }
    }
    return root;
}

void SetText(ConstantId id, const char* value) {
    ConstantsTable::GetInstance().GetMutable(id)->SetString(value);
}

class BenchGame : public Game {
public:
    using Game::campaign;
    using Game::SetSceneManager;
};

// The Game over the sample bundle's constants with a scene of its own (the island's light in it) and
// a campaign of 60 missions.
class CampaignMap {
public:
    CampaignMap() {
        if (chdir(environment_.bundlePath().c_str()) != 0) return;
        game_ = new BenchGame();
        ConstantsTable::GetInstance().Load();
        SetText(ConstantId::MapScene, "map");
        SetText(ConstantId::MapPathsScene, "paths");
        SetText(ConstantId::MapPinScene, "pin");
        SetText(ConstantId::MapMarkerScene, "marker");
        SetText(ConstantId::MapBackdropScene, "backdrop");
        SetText(ConstantId::MapPathsOverlay, "overlay");
        SetText(ConstantId::MapScriptFile, "campaign.lua");
        files_.Put("campaign.lua", kScript);
        scene_ = new GameSceneManager(new testsupport::RecordingVideoDriver(), nullptr,
                                      new lumora::scene::CSceneGraphCuller());
        game_->SetSceneManager(scene_.get());
        // The island's light, which the map takes over for its visit.
        NodePtr light = new lumora::scene::CLightSceneNode();
        light->setName(ConstantsTable::GetInstance().Get(ConstantId::WorldLightNodeName).GetString().c_str());
        scene_->getRootSceneNode()->addChild(light);
        for (int32_t i = 0; i < kMissions; ++i) {
            boost::shared_ptr<MissionRecord> mission(new MissionRecord());
            mission->id = "mission_" + std::to_string(i);
            mission->nodeId = NodeIdOf(i);
            game_->campaign.AddMission(mission);
        }
        game_->campaign.SetUnlockedIndex(kUnlockedMissions);
        marker_ = MarkerScene();
        mode_ = std::make_unique<CampaignMapMode>(*game_);
        mode_->SetSceneSource([this](const std::string& path) { return StandInScene(path, marker_); });
    }
    ~CampaignMap() {
        mode_.reset();
        if (game_) {
            game_->SetSceneManager(nullptr);
            game_->destroy();
        }
        ConstantsTable::GetInstance().Clear();
    }
    CampaignMap(const CampaignMap&) = delete;
    CampaignMap& operator=(const CampaignMap&) = delete;

    bool ready() const { return mode_ != nullptr; }
    CampaignMapMode& mode() { return *mode_; }
    const NodePtr& marker() const { return marker_; }

private:
    testsupport::AppEnvironment environment_;
    testsupport::ScriptFiles files_;
    BenchGame* game_ = nullptr;
    boost::intrusive_ptr<GameSceneManager> scene_;
    NodePtr marker_;
    std::unique_ptr<CampaignMapMode> mode_;
};

// The markers the map shows: mission nodes with a scene under them.
int64_t MarkersOn(const NodePtr& map) {
    int64_t markers = 0;
    if (map)
        for (const lumora::scene::ISceneNode& node : map->getChildren())
            markers += node.getChildren().empty() ? 0 : 1;
    return markers;
}

void BM_EnterAgainstMarkerClones(benchmark::State& state) {
    CampaignMap map;
    if (!map.ready()) {
        state.SkipWithError("the sample bundle is missing");
        return;
    }
    std::vector<double> enterSeconds, cloneSeconds;
    int64_t markers = 0;
    std::vector<NodePtr> clones;
    clones.reserve(kMissions);
    auto enter = [&] { map.mode().Enter(); };
    auto cloneMarkers = [&] {
        for (int32_t i = 0; i < kMissions; ++i)
            clones.push_back(map.marker()->clone());
    };
    for (auto _ : state) {
        enterSeconds.push_back(benchsupport::secondsOf(enter));
        markers += MarkersOn(map.mode().GetMapScene());
        map.mode().Exit();
        cloneSeconds.push_back(benchsupport::secondsOf(cloneMarkers));
        clones.clear();
    }
    const double enterMs = benchsupport::median(enterSeconds) * kMilliseconds;
    const double cloneMs = benchsupport::median(cloneSeconds) * kMilliseconds;
    state.counters["ours_ms"] = enterMs;
    state.counters["floor_ms"] = cloneMs;
    state.counters["ratio"] = cloneMs > 0.0 ? enterMs / cloneMs : 0.0;
    state.counters["hitch_ms"] = kHitchMs;
    state.counters["within_hitch"] = enterMs < kHitchMs ? 1 : 0;
    state.counters["markers"] = state.iterations() > 0 ? double(markers) / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_EnterAgainstMarkerClones)->Unit(benchmark::kMillisecond);

} // namespace
