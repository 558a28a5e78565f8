#pragma once

#include "game/modes/CameraInputMode.h"

// The island view of the home island (mode 1). The state's setters switch what the player may do here.
class CareMode : public CameraInputMode {
public:
    explicit CareMode(std::shared_ptr<CameraManager> cameras) : CameraInputMode(std::move(cameras)) {}
    int32_t GetId() const override { return 1; }

    bool zoomOnTapEnabled = true;
    bool lotteryAvailable = true;
    bool editSwitch = true;
    bool monsterMovingEnabled = true;
};
