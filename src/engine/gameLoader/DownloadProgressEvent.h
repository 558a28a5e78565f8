#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>

// The content download's progress: files done, files in all and the percentage.
struct DownloadProgressEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::gameLoader::DownloadProgressEvent";

    int32_t done;
    int32_t total;
    int32_t percent;

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(DownloadProgressEvent)));
    }
};
