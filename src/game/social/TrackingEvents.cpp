/*
 * Counts events while initialised and drops their arguments; Tick and SaveQueue do nothing. The
 * two shared values are atomic because events may come from any thread.
 */
#include "game/social/TrackingEvents.h"

#include <atomic>

namespace {

std::atomic<bool> initialized{false};
std::atomic<int32_t> queued{0};

void Queue() {
    // Events before Init or after Shutdown are not counted.
    if (initialized) ++queued;
}

} // namespace

void TrackingEvents::Init(int32_t) {
    initialized = true;
}

void TrackingEvents::Shutdown() {
    initialized = false;
    // A later Init therefore starts again from zero.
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

void TrackingEvents::TrackPackDownload(const std::string&, int32_t, int32_t) {
    Queue();
}

bool TrackingEvents::IsInitialized() {
    return initialized;
}

int32_t TrackingEvents::GetQueuedCount() {
    return queued;
}
