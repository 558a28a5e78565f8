/*
 * Tracks which keys are down in a map whose entries, made once by the constructor, also decide
 * which keys are accepted.
 */
#include "engine/camera/CameraKeys.h"

#include "twf/input/InputEvents.h"

CameraKeys::CameraKeys() {
    for (int32_t key : {KEY_36, KEY_37, KEY_38, KEY_39, KEY_84, KEY_85})
        states_[key] = false;
}

// The record must be a key event, as the cast is unchecked. A type other than a press stores
// false.
bool CameraKeys::OnKey(const twf::CoreEvent& record) {
    const auto& key = static_cast<const twf::KeyEvent&>(record);
    auto found = states_.find(key.key);
    if (found == states_.end()) return false;
    found->second = record.type == twf::IET_KEY_PRESSED;
    return true;
}

bool CameraKeys::IsPressed(int32_t key) const {
    auto found = states_.find(key);
    return found != states_.end() && found->second;
}
