/*
 * Counts time in six slots that Update() advances while they are running; a bad index is ignored
 * or reads as 0.
 */
#include "engine/ui/UsageTimers.h"

#include "engine/save/SaveArchive.h"

namespace {

bool valid(int index) {
    return index >= 0 && index < UsageTimers::kCount;
}

} // namespace

void UsageTimers::Start(int index) {
    if (valid(index)) running_[index] = true;
}

void UsageTimers::Stop(int index) {
    if (valid(index)) running_[index] = false;
}

bool UsageTimers::IsRunning(int index) const {
    return valid(index) && running_[index];
}

void UsageTimers::Update(float elapsedMs) {
    for (int i = 0; i < kCount; ++i)
        if (running_[i]) milliseconds_[i] += elapsedMs;
}

float UsageTimers::Get(int index) const {
    return valid(index) ? milliseconds_[index] : 0.0f;
}

void UsageTimers::Reset(int index) {
    if (valid(index)) milliseconds_[index] = 0.0f;
}

void UsageTimers::Save(SaveArchive& archive) const {
    for (float milliseconds : milliseconds_)
        archive.WriteFloat(milliseconds);
}

void UsageTimers::Load(SaveArchive& archive) {
    // Read aside first, so that a failed read leaves the live counters whole.
    float read[kCount] = {};
    for (float& milliseconds : read)
        archive.ReadFloat(milliseconds);
    if (archive.HasReadError()) return;
    // Must be kept before the loop overwrites it. With 20 counted live and 70 saved in counter 4,
    // counter 5 ends at 70 and counter 4 at 20.
    const float beforeLoad = milliseconds_[kSessionTimer];
    for (int i = 0; i < kCount; ++i)
        milliseconds_[i] = read[i];
    milliseconds_[kSessionTimer] = read[kPreviousSessionTimer];
    milliseconds_[kPreviousSessionTimer] = beforeLoad;
    // The session counter stands still after a load until Start() is called for it.
    running_[kSessionTimer] = false;
}
