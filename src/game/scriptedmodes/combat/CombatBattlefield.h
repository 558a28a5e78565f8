#pragma once

#include "lumora/math/Matrix4.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace lumora {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace lumora

// What the combat mode gives the battle's set-up: the slot the player selected and its markers, the
// named spots of each HUD position, the combat camera and the monsters it spawns on the field.
class CombatBattlefield {
public:
    enum class Spot : int32_t { PlayerSpawn, PlayerFight, EnemySpawn, EnemyFight };

    virtual int32_t GetSelectedSlot() const = 0;
    virtual bool IsSlotFilled(int32_t slot) const = 0;
    virtual void SetSlotFilled(int32_t slot, bool filled) = 0;
    virtual void ShowSlotMarker(int32_t slot, const std::string& copyId) = 0;
    virtual void HideSlotMarker(int32_t slot) = 0;
    virtual void HideSlotMarkers() = 0;
    // The number of free-slot markers placed.
    virtual int32_t RefreshSlotMarkers(int32_t fightCount) = 0;
    // A pause asked for during the preparation, which the battle's start hands on.
    virtual bool IsPausePending() const = 0;
    virtual void ClearPendingPause() = 0;
    // The spot's node of a HUD position; null when the scene has none.
    virtual lumora::scene::ISceneNode* GetSpot(Spot spot, int32_t hudIndex) const = 0;
    virtual lumora::scene::ISceneNode* GetCombatCameraNode() const = 0;
    // A monster of the template at the transform turned by the yaw, evolved to the level, its model
    // loaded and registered in the monster manager; its id.
    virtual std::string SpawnMonster(const std::string& templateId, uint32_t level,
                                     const lumora::core::matrix4& transform, float yawDegrees,
                                     int32_t spawnKind) = 0;
    // The game mode's camera flies to the node with the flight's three tuning values; the end
    // callback replaces any earlier one.
    virtual void FlyCameraTo(lumora::scene::ISceneNode* node, const std::array<float, 3>& tuning) = 0;
    virtual void SetCameraFlightEndCallback(std::function<void()> onArrived) = 0;

protected:
    ~CombatBattlefield() = default;
};
