/*
 * Abstract boundary between the home island and the code that drives it: callers get modes,
 * monsters, switches and land tiles through pure virtual calls and need not know the implementing
 * class. It holds no state, and forward declarations are enough because each type is used by
 * pointer or reference.
 */
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

class CampaignMapMode;
class CareMode;
class CombatMode;
class EditModeController;
class LandTileMap;
class LotteryMode;
class MonsterInstance;
class SaveArchive;
class ZoomMode;

// What the screens, goals, tutorial and the game's save may ask of the home island, which offers it
// through GameMode::GetHomeIslandControls.
class HomeIslandControls {
public:
    virtual ~HomeIslandControls() = default;

    // The interaction modes by their ModeId.
    virtual void ChangeMode(uint32_t id) = 0;
    virtual uint32_t GetCurrentModeId() const = 0;
    virtual CareMode* GetCareMode() const = 0;
    virtual ZoomMode* GetZoomMode() const = 0;
    virtual CombatMode* GetCombatMode() const = 0;
    virtual CampaignMapMode* GetCampaignMapMode() const = 0;
    virtual LotteryMode* GetLotteryMode() const = 0;
    virtual EditModeController& GetEditController() = 0;
    virtual MonsterInstance* GetZoomedMonster() const = 0;
    // MainWorldGameMode sets the target before it enters the zoom mode.
    virtual void ZoomOnMonster(const boost::intrusive_ptr<MonsterInstance>& monster) = 0;
    // The effect depends on the current mode: in care it may start a zoom, in zoom or combat it
    // notifies the monster's touch listeners.
    virtual void OnMonsterTapped(MonsterInstance* monster) = 0;

    virtual void PlaceNewItem(const std::string& templateId, int32_t action) = 0;
    virtual bool HasNoFreeNest() const = 0;

    // The switches of the tutorial and the script.
    virtual bool IsLotteryEnabled() const = 0;
    virtual void SetIslandLotteryEnabled(bool enabled) = 0;
    virtual void SetZoomModeEnabled(bool enabled) = 0;
    // MainWorldGameMode passes this to the care mode only, so a call made before the modes exist
    // has no effect.
    virtual void SetIslandLandPurchaseEnabled(bool enabled) = 0;
    virtual void SetWorldInteractionEnabled(bool enabled) = 0;
    virtual void SetItemEditingEnabled(bool enabled) = 0;
    virtual void SetProductionEnabled(bool enabled) = 0;

    virtual LandTileMap& GetLandTiles() = 0;
    virtual void SaveLandTiles(SaveArchive& archive) const = 0;
    virtual void LoadLandTiles(SaveArchive& archive) = 0;
    virtual void RemovePickups() = 0;
    virtual void LogScreenPoints() const = 0;
};
