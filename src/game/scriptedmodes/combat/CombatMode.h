#pragma once

#include "game/data/ModeId.h"
#include "game/modes/WorldInteractionMode.h"
#include "game/scriptedmodes/combat/CombatBattlefield.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class BattlefieldInstance;
class SwfAnim;

// The battle as an interaction mode of the home island: the selected mission's battlefield lit and
// fogged by its template, seen through its close camera, the combat script run by the mode's machine,
// and the fight slots shown by a selector, free-slot markers and one HUD card each. Leaving it gives
// the island back its fog, clouds, light and HUD.
class CombatMode : public WorldInteractionMode, public CombatBattlefield {
public:
    // The scene of a model file; empty when it does not load.
    using SceneSource = std::function<NodePtr(const std::string& file)>;
    // The pick bits of the battlefield's slot markers.
    static constexpr int32_t kPickSlotMarker = 0x80;
    static constexpr int32_t kFreeSlotMarkers = 2;

    // Without a scene source the game's scene loader reads the files.
    CombatMode(GameServices& game, std::shared_ptr<CameraManager> cameras, PickupObjectManager* pickups,
               SceneSource loadScene = SceneSource());
    ~CombatMode() override;
    int32_t GetId() const override { return kCombatMode; }

    // A missing mission, template, model or close camera is logged and what needs it is skipped; the
    // script runs all the same, so that the player can leave.
    void Enter() override;
    void Exit() override;
    void Update(float seconds) override;
    bool HandleInput(twf::CoreEvent* record) override;
    // A tap on the node: a slot marker selects its slot, a monster hears the touch and selects its slot.
    void TapNode(const NodePtr& node);

    int32_t GetSelectedSlot() const override { return selectedSlot_; }
    bool IsSlotFilled(int32_t slot) const override;
    // The slot becomes the selected one.
    void SetSlotFilled(int32_t slot, bool filled) override;
    void ShowSlotMarker(int32_t slot, const std::string& copyId) override;
    void HideSlotMarker(int32_t slot) override;
    void HideSlotMarkers() override;
    // The selector on the selected empty slot (or the first empty one), a free-slot marker on each
    // other empty slot; the number of free-slot markers placed.
    int32_t RefreshSlotMarkers(int32_t fightCount) override;
    bool IsPausePending() const override { return pendingPause; }
    void ClearPendingPause() override { pendingPause = false; }
    // The battlefield's node named by the spot's format and the position's number (one higher).
    lumora::scene::ISceneNode* GetSpot(Spot spot, int32_t hudIndex) const override;
    lumora::scene::ISceneNode* GetCombatCameraNode() const override;
    std::string SpawnMonster(const std::string& templateId, uint32_t level,
                             const lumora::core::matrix4& transform, float yawDegrees,
                             int32_t spawnKind) override;
    void FlyCameraTo(lumora::scene::ISceneNode* node, const std::array<float, 3>& tuning) override;
    void SetCameraFlightEndCallback(std::function<void()> onArrived) override;

    bool IsCombatInProgress() const { return machine_.IsCombatRunning(); }
    // The preparation screen's buttons, handed to the combat script.
    void OnStartFightClicked(int32_t ignored);
    void OnMonsterAddedClicked(const std::string& monsterId);
    void OnMonsterRemovedClicked(const std::string& copyId);
    void RefreshPowerupsIfRunning();
    void KnockOutEnemyTeam() { machine_.KnockOutEnemyTeam(); }
    void KnockOutPlayerTeam() { machine_.KnockOutPlayerTeam(); }
    void ResumeTutorial() { machine_.ResumeTutorial(); }
    void StartTutorialCombat();
    // The machine's save and restore keys work only under the development setting.
    void SetDevelopmentKeysEnabled(bool enabled) { developmentKeys_ = enabled; }

    CombatStateMachine& GetMachine() { return machine_; }
    BattlefieldInstance* GetBattlefield() const { return battlefield_.get(); }
    const NodePtr& GetSelector() const { return selector_; }
    const NodePtr& GetFreeSlotMarker(int32_t index) const { return freeSlotMarkers_[size_t(index)]; }
    SwfAnim* GetSlotCard(int32_t slot) const;

    bool pendingPause = false;    // a pause asked for while the battle was being prepared
    bool interfaceHidden = false; // the combat's interface is hidden

private:
    NodePtr LoadScene(const std::string& file) const;
    // The steps that need the battlefield; false when one of them is missing.
    bool CreateBattlefield();
    bool UseCloseCamera();
    void ApplyBattlefieldLighting() const;
    void CreateSlotMarkers();
    void RemoveSlotMarkers();
    SwfAnim* CreateSlotCard() const;
    void ReleaseSlotCards();
    lumora::scene::ISceneNode* PlayerSpawnSpotOfSlot(int32_t slot) const;
    void RemoveBattlefield();
    bool HandleDrag(int32_t x, int32_t y) const;
    void TapMonster(const NodePtr& node);

    PickupObjectManager* pickups_;
    SceneSource loadScene_;
    boost::intrusive_ptr<BattlefieldInstance> battlefield_;
    NodePtr closeCamera_;
    CombatStateMachine machine_;
    NodePtr selector_;
    std::array<NodePtr, kFreeSlotMarkers> freeSlotMarkers_;
    std::vector<bool> slotFilled_;
    int32_t selectedSlot_ = 0;
    std::vector<SwfAnim*> slotCards_;
    std::function<void()> flightEnd_;
    bool flying_ = false;
    bool developmentKeys_ = false;
};
