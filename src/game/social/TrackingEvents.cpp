#include "game/social/TrackingEvents.h"

namespace {

bool initialized = false;
int32_t queued = 0;

void Queue() {
    if (initialized) ++queued;
}

} // namespace

void TrackingEvents::Init(int32_t) {
    initialized = true;
}

void TrackingEvents::Shutdown() {
    initialized = false;
    queued = 0;
}

void TrackingEvents::Tick(int32_t) {}

void TrackingEvents::SaveQueue() {}

void TrackingEvents::TrackGameStart(bool, float, const PlayerProfile*, const UsageTimers&) {
    Queue();
}

void TrackingEvents::TrackVisit() {
    Queue();
}

bool TrackingEvents::IsInitialized() {
    return initialized;
}

int32_t TrackingEvents::GetQueuedCount() {
    return queued;
}
