#pragma once

#include "core/input/InputReceiver.h"
#include "game/economy/Rewards.h"
#include "lumora/math/Vector3d.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

class CharacterInstance;
class WorldEffects;
namespace lumora::scene {
class CSceneManager;
class ISceneNode;
} // namespace lumora::scene

// The collectible reward objects of one gameplay state: a reward is split into one to three
// pickups that hop out around the rewarded object, and each is credited when it is collected.
class PickupObjectManager : public twf::EventReceiver, public InputReceiver {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using Target = boost::intrusive_ptr<CharacterInstance>;
    using ModelLoader = std::function<NodePtr(const std::string& path)>;
    using Random = std::function<int()>;
    using Picker = std::function<NodePtr(int16_t x, int16_t y, int32_t mask)>;
    static constexpr int32_t kPickMask = Reward::kCurrencyPickBit | Reward::kExperiencePickBit;
    static constexpr float kInitialScale = 0.5f;

    struct SpawnRecord {
        lumora::core::vector3df origin;
        lumora::core::vector3df landing;
        RewardPtr reward;
        Target target;
    };
    struct LivePickup {
        NodePtr node;
        RewardPtr reward;
        float age = 0.0f;
        Target target;
    };

    // Without effects nothing shows when a pickup is collected or lands.
    explicit PickupObjectManager(lumora::scene::CSceneManager* scene, WorldEffects* effects = nullptr);
    ~PickupObjectManager() override;
    PickupObjectManager(const PickupObjectManager&) = delete;
    PickupObjectManager& operator=(const PickupObjectManager&) = delete;

    void SpawnAtTarget(const Target& target, const RewardPtr& reward);
    void SpawnAtPoint(const lumora::core::vector3df& point, const RewardPtr& reward, const Target& target);
    // One pickup made, one collected pickup retired, the ages advanced and one old pickup collected by
    // itself; nothing while the world is paused.
    void Update(float seconds);
    // Collects the pickup whose mesh was touched, unless the world is paused.
    void TryCollect(const NodePtr& mesh);
    // Everything lying, flying or queued is credited at once, before the game is saved.
    void CollectAll();
    // Where a collected experience pickup flies: an egg's or a baby's prop when it has one, otherwise
    // the monster itself.
    static lumora::core::vector3df FlightDestination(CharacterInstance& target);
    void OnPickupArrived(const NodePtr& node);

    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent* record) override;
    bool onEvent(twf::CoreEvent& event) override;

    // What a test or tool replaces: the model files, the random draws and the picking.
    void SetModelLoader(ModelLoader loader) { loader_ = std::move(loader); }
    void SetRandom(Random random) { random_ = std::move(random); }
    void SetPicker(Picker picker) { picker_ = std::move(picker); }

    const std::list<SpawnRecord>& GetQueue() const { return queue_; }
    const std::list<LivePickup>& GetLive() const { return live_; }
    const std::list<LivePickup>& GetCollected() const { return collected_; }
    size_t GetDetachedCount() const { return detached_.size(); }
    // The pickups lying in the world, waiting to be collected.
    size_t GetWaitingCount() const { return live_.size(); }
    float GetPickupScale() const { return scale_; }

private:
    class ArrivalCallback;

    void Spawn(const lumora::core::vector3df& origin, const RewardPtr& reward, const Target& target,
               const lumora::core::vector3df* awayFrom);
    lumora::core::vector3df Scatter(const lumora::core::vector3df& origin);
    void CreatePickup(const SpawnRecord& record);
    void Collect(lumora::scene::ISceneNode* node);
    void Credit(const LivePickup& pickup) const;
    bool IsWorldPaused() const;

    std::list<LivePickup> live_;
    std::list<LivePickup> collected_;
    std::vector<NodePtr> detached_;
    lumora::scene::CSceneManager* scene_;
    WorldEffects* effects_;
    float scale_ = kInitialScale;
    std::list<SpawnRecord> queue_;
    ModelLoader loader_;
    Random random_;
    Picker picker_;
};
