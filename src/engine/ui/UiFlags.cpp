/*
 * Keeps five process-wide switches in one file-local struct behind setter and getter pairs; the
 * two HUD functions do nothing, whatever they are given.
 */
#include "engine/ui/UiFlags.h"

namespace {

struct UiFlags {
    bool autoRewardCollection = true;
    bool needAcceleration = true;
    bool playerLevelUp = true;
    bool zoom = true;
    // The only switch that starts off: it reports a state, while the four above are permissions
    // that hold until a caller withdraws them.
    bool errorPromptOpen = false;
};

UiFlags flags;

} // namespace

void SetAutoRewardCollectionAllowed(bool allowed) {
    flags.autoRewardCollection = allowed;
}

bool IsAutoRewardCollectionAllowed() {
    return flags.autoRewardCollection;
}

void SetNeedAccelerationAllowed(bool allowed) {
    flags.needAcceleration = allowed;
}

bool IsNeedAccelerationAllowed() {
    return flags.needAcceleration;
}

void SetPlayerLevelUpAllowed(bool allowed) {
    flags.playerLevelUp = allowed;
}

bool IsPlayerLevelUpAllowed() {
    return flags.playerLevelUp;
}

void SetZoomAllowed(bool allowed) {
    flags.zoom = allowed;
}

bool IsZoomAllowed() {
    return flags.zoom;
}

void SetErrorPromptOpen(bool open) {
    flags.errorPromptOpen = open;
}

bool IsErrorPromptOpen() {
    return flags.errorPromptOpen;
}

void HudEnable(const std::string&) {}

void HudDisableAll() {}
