#include "online/store/InGameAppStore.h"

void InGameAppStore::Init() {
    initialized_ = true;
}

void InGameAppStore::Update(int32_t elapsedMs) {
    if (initialized_) sinceInitMs_ += elapsedMs;
}

void InGameAppStore::NextDebugMode() {
    debugMode_ = (debugMode_ + 1) % kDebugModes;
}
