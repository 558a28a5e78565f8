#pragma once

#include "game/modes/WorldInteractionMode.h"

#include "game/data/ModeId.h"
#include "lumora/math/Vector3d.h"

#include <vector>

class LandTileMap;
class MainWorldGameMode;
class MoveMonsterController;
class PickupObjectManager;
struct TouchGesture;

// The island view of the home island (mode 1): the camera follows the fingers, a tap opens a
// monster's close-up, collects a coin maker, offers a locked land tile or rings the lottery bell, a
// hold carries a monster to another habitat, and touches collect the reward pickups. It also glides
// the camera to a point and marks objects for the goals.
class CareMode : public WorldInteractionMode {
public:
    CareMode(GameServices& game, MainWorldGameMode& owner, std::shared_ptr<CameraManager> cameras,
             PickupObjectManager* pickups, LandTileMap* tiles, MoveMonsterController& mover);
    ~CareMode() override;
    int32_t GetId() const override { return kCareMode; }

    void Enter() override;
    void Exit() override;
    // The effects' zoom level, the characters (while the care icons show) and the carried monster.
    void Update(float seconds) override;
    bool HandleInput(twf::CoreEvent* record) override;

    void SetZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    void SetLotteryEnabled(bool enabled) { lotteryEnabled_ = enabled; }
    void SetLandPurchaseEnabled(bool enabled) { landPurchaseEnabled_ = enabled; }
    void SetMoveMonsterEnabled(bool enabled) { moveMonsterEnabled_ = enabled; }
    void SetCareIconsHidden(bool hidden) { careIconsShown_ = !hidden; }
    bool IsZoomEnabled() const { return zoomEnabled_; }
    bool IsLotteryEnabled() const { return lotteryEnabled_; }
    bool IsLandPurchaseEnabled() const { return landPurchaseEnabled_; }
    bool IsMoveMonsterEnabled() const { return moveMonsterEnabled_; }
    bool AreCareIconsShown() const { return careIconsShown_; }

    MoveMonsterController& GetMoveMonsterController() { return mover_; }

    // Camera control goes off while the camera's target glides to where its view line through the
    // point meets the ground; a meeting farther than the glide's reach moves nothing.
    void FocusOn(const lumora::core::vector3df& point);
    void OnFocusArrived();
    // A marker effect above the node, until the markers are cleared.
    void AddLocateMarker(const NodePtr& node);
    void ClearLocateMarkers();
    const std::vector<NodePtr>& GetLocateMarkers() const { return markers_; }

private:
    class FocusArrival;

    int32_t OnHold(const TouchGesture& touch, int32_t used);
    int32_t OnTap(const TouchGesture& touch, int32_t used);
    void OfferLandTile(const NodePtr& sign);

    MainWorldGameMode& owner_;
    PickupObjectManager* pickups_;
    LandTileMap* tiles_;
    MoveMonsterController& mover_;
    std::vector<NodePtr> markers_;
    std::shared_ptr<FocusArrival> focusArrival_;
    bool moveMonsterEnabled_ = true;
    bool zoomEnabled_ = true;
    bool careIconsShown_ = true;
    bool lotteryEnabled_ = true;
    bool landPurchaseEnabled_ = true;
};
