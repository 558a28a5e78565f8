#pragma once

#include "game/data/ModeId.h"
#include "game/modes/WorldInteractionMode.h"

class PickupObjectManager;
class VisitGameMode;

// A visit's island view (mode 1): the visitor pans the camera, collects the reward pickups and taps a
// monster for its close-up; nothing of the island is built, moved, bought or harvested.
class VisitIslandMode : public WorldInteractionMode {
public:
    VisitIslandMode(GameServices& game, VisitGameMode& owner, std::shared_ptr<CameraManager> cameras,
                    PickupObjectManager* pickups, bool randomVisit);
    int32_t GetId() const override { return kCareMode; }

    void Enter() override;
    void Exit() override;
    // The visited island's characters.
    void Update(float seconds) override;
    bool HandleInput(twf::CoreEvent* record) override;

private:
    void ShowSocialBarButtons() const;
    int32_t OnTap(const TouchGesture& touch);

    VisitGameMode& owner_;
    PickupObjectManager* pickups_;
    bool randomVisit_;
};
