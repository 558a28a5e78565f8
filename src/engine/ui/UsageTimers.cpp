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

void UsageTimers::Update(float elapsed) {
    for (int i = 0; i < kCount; ++i)
        if (running_[i]) seconds_[i] += elapsed;
}

float UsageTimers::Get(int index) const {
    return valid(index) ? seconds_[index] : 0.0f;
}

void UsageTimers::Save(SaveArchive& archive) const {
    for (float seconds : seconds_)
        archive.WriteFloat(seconds);
}

void UsageTimers::Load(SaveArchive& archive) {
    for (float& seconds : seconds_)
        archive.ReadFloat(seconds);
}
