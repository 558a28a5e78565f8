#include "engine/ui/FloatingTextContainer.h"

#include <algorithm>
#include <cstdint>

void FloatingTextContainer::Spawn(FloatingTextKind kind, const lumora::core::vector3df& position,
                                  int32_t value) {
    const std::string text = (value >= 0 ? "+" : "") + std::to_string(value);
    texts_.push_back(Entry{text, kSpawnedLifeMs, kind, position, value});
}

void FloatingTextContainer::Update(int32_t ms) {
    // In 64 bits: a long step from a life below zero must not wrap round to a long life.
    for (Entry& entry : texts_)
        entry.remainingMs =
            int32_t(std::clamp<int64_t>(int64_t(entry.remainingMs) - ms, INT32_MIN, INT32_MAX));
    texts_.erase(
        std::remove_if(texts_.begin(), texts_.end(), [](const Entry& e) { return e.remainingMs <= 0; }),
        texts_.end());
}
