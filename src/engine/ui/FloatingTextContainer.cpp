#include "engine/ui/FloatingTextContainer.h"

#include <algorithm>

void FloatingTextContainer::Update(int32_t ms) {
    for (Entry& entry : texts_)
        entry.remainingMs -= ms;
    texts_.erase(
        std::remove_if(texts_.begin(), texts_.end(), [](const Entry& e) { return e.remainingMs <= 0; }),
        texts_.end());
}
