#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>

// The pack downloads' progress: the current pack (from 1), the packs in the queue, the current
// pack's percent.
struct DownloadProgressEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::gameLoader::DownloadProgressEvent";

    uint32_t currentPack;
    uint32_t packCount;
    uint32_t percent;

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(DownloadProgressEvent)));
    }
};
