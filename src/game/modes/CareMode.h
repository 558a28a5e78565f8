#pragma once

#include "game/modes/CameraInputMode.h"

class CharacterUpdater;

// The island view of the home island (mode 1). The state's setters switch what the player may do here.
class CareMode : public CameraInputMode {
public:
    CareMode(std::shared_ptr<CameraManager> cameras, CharacterUpdater& characters)
        : CameraInputMode(std::move(cameras)), characters_(characters) {}
    int32_t GetId() const override { return 1; }
    // The island's monsters live on while the player looks after them.
    void Update(float seconds) override;

    bool zoomOnTapEnabled = true;
    bool lotteryAvailable = true;
    bool editSwitch = true;
    bool monsterMovingEnabled = true;

private:
    CharacterUpdater& characters_;
};
