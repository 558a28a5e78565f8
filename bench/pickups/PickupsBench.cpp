// One frame of the pickup manager with a few pickups lying about, on a fresh island and after a long
// session of 10,000 collected pickups: the frame must not grow with the pickups collected before.
#include "engine/ui/UiFlags.h"
#include "game/data/FxInstanceManager.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/Rewards.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using NodePtr = PickupObjectManager::NodePtr;

constexpr int kLyingPickups = 5;
constexpr float kFrameSeconds = 1.0f / 60.0f;

class MeshNode : public lumora::scene::CEmptySceneNode {
public:
    MeshNode() : CEmptySceneNode(0) {}
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_MESH; }
};

// Spawns one pickup per reward and makes it, one frame each.
void spawn(PickupObjectManager& pickups, int count) {
    for (int i = 0; i < count; ++i) {
        const RewardPtr reward = new HardCurrencyReward(&pickups, 1);
        reward->SpawnAtPoint(lumora::core::vector3df());
        pickups.Update(0.0f);
    }
}

void BM_PickupFrame(benchmark::State& state) {
    testsupport::EngineScope engine;
    FxInstanceManager effects;
    PickupObjectManager pickups(nullptr, &effects);
    pickups.SetModelLoader([](const std::string&) {
        NodePtr root = new lumora::scene::CEmptySceneNode(0);
        root->addChild(new MeshNode());
        return root;
    });
    SetAutoRewardCollectionAllowed(false);
    // Collected pickups hide once their animation ends; each frame retires one of them.
    for (int64_t i = 0; i < state.range(0); ++i) {
        spawn(pickups, 1);
        const NodePtr root = pickups.GetLive().back().node;
        pickups.TryCollect(root->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MESH));
        root->setVisible(false);
        pickups.Update(0.0f);
    }
    spawn(pickups, kLyingPickups);
    for (auto _ : state)
        pickups.Update(kFrameSeconds);
    state.counters["detached"] = double(pickups.GetDetachedCount());
}
BENCHMARK(BM_PickupFrame)->Arg(0)->Arg(10000);

} // namespace
