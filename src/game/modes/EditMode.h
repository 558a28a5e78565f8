#pragma once

#include "game/modes/CameraInputMode.h"

class EditModeController;

// Items on the grid (mode 3): the state's edit controller works here; leaving the mode ends its edit.
class EditMode : public CameraInputMode {
public:
    EditMode(std::shared_ptr<CameraManager> cameras, EditModeController& editor)
        : CameraInputMode(std::move(cameras)), editor_(editor) {}
    int32_t GetId() const override { return 3; }
    void Exit() override;

    bool editSwitch = true;
    bool monsterMovingEnabled = true;

private:
    EditModeController& editor_;
};
