#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>
#include <map>

// The pressed state of the six keyboard keys the cameras use; other keys are not theirs.
class CameraKeys {
public:
    enum Key : int32_t {
        KEY_36 = 36,
        KEY_37 = 37,
        KEY_38 = 38,
        KEY_39 = 39,
        KEY_84 = 84,
        KEY_85 = 85,
    };

    CameraKeys();

    // A key press or release of one of the six keys: its state changes and the record is taken.
    bool OnKey(const twf::CoreEvent& record);
    bool IsPressed(int32_t key) const;

private:
    std::map<int32_t, bool> states_;
};
