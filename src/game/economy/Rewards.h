#pragma once

#include "core/memory/GameNew.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

class CharacterInstance;
class PickupObjectManager;

// The sound of a reward let go into the world, by the reward itself or by its pickups.
inline constexpr char kRewardReleasedSound[] = "EVT_REWARD_RELEASED";

// What a reward gives, numbered as the rewards count them.
enum class RewardKind : int32_t { HardCurrency = 0, SoftCurrency = 1, Experience = 2 };

// An amount of currency or monster experience handed out in the world as pickups: the world state's
// pickup manager splits it and applies each pickup's share when it is collected.
class Reward : public lumora::IReferenceCounted {
public:
    using Target = boost::intrusive_ptr<CharacterInstance>;
    static constexpr int32_t kCurrencyPickBit = 2;
    static constexpr int32_t kExperiencePickBit = 8;

    uint32_t GetAmount() const { return amount_; }
    void SetAmount(uint32_t amount) { amount_ = amount; }
    RewardKind GetKind() const { return kind_; }
    int32_t GetModelParameter() const { return modelParameter_; }
    PickupObjectManager* GetPickupManager() const { return pickupManager_; }

    // Hands the reward to the pickup manager at the character, then plays one release sound.
    void SpawnAtTarget(const Target& target);
    void SpawnAtPoint(const lumora::core::vector3df& point);

    virtual std::string GetPickupModel() const = 0;
    // Credits the reward; the position is where its floating text shows.
    virtual void Apply(const Target& target, const lumora::core::vector3df& position) = 0;
    virtual boost::intrusive_ptr<Reward> Clone() const = 0;
    virtual uint32_t GetPickupCount() const { return 1; }

protected:
    Reward(PickupObjectManager* manager, uint32_t amount, RewardKind kind, int32_t modelParameter)
        : pickupManager_(manager), amount_(amount), kind_(kind), modelParameter_(modelParameter) {}

private:
    PickupObjectManager* pickupManager_;
    uint32_t amount_;
    RewardKind kind_;
    int32_t modelParameter_;
};

using RewardPtr = boost::intrusive_ptr<Reward>;

class HardCurrencyReward : public Reward {
public:
    HardCurrencyReward(PickupObjectManager* manager, uint32_t amount)
        : Reward(manager, amount, RewardKind::HardCurrency, kCurrencyPickBit) {}
    std::string GetPickupModel() const override;
    void Apply(const Target& target, const lumora::core::vector3df& position) override;
    RewardPtr Clone() const override { return GAME_NEW HardCurrencyReward(GetPickupManager(), GetAmount()); }
};

class SoftCurrencyReward : public Reward {
public:
    SoftCurrencyReward(PickupObjectManager* manager, uint32_t amount)
        : Reward(manager, amount, RewardKind::SoftCurrency, kCurrencyPickBit) {}
    std::string GetPickupModel() const override;
    void Apply(const Target& target, const lumora::core::vector3df& position) override;
    RewardPtr Clone() const override { return GAME_NEW SoftCurrencyReward(GetPickupManager(), GetAmount()); }
    uint32_t GetPickupCount() const override;
};

class XpReward : public Reward {
public:
    XpReward(PickupObjectManager* manager, uint32_t amount, bool bonus)
        : Reward(manager, amount, RewardKind::Experience, kExperiencePickBit), bonus_(bonus) {}
    std::string GetPickupModel() const override;
    // Without a monster to take it the experience is logged and dropped.
    void Apply(const Target& target, const lumora::core::vector3df& position) override;
    RewardPtr Clone() const override { return GAME_NEW XpReward(GetPickupManager(), GetAmount(), bonus_); }
    uint32_t GetPickupCount() const override;
    bool IsBonus() const { return bonus_; }

private:
    bool bonus_;
};
