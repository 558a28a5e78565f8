#pragma once

#include "engine/save/SaveArchive.h"

#include <cstdint>

namespace gametest {

// The soft balance in the profile's stream: after the empty bag's count and the hard account's words.
inline int32_t SavedSoftBalance(SaveArchive& archive) {
    constexpr int kWordsBefore = 4;
    int32_t word = 0;
    archive.Apply(SaveArchive::Stream5);
    for (int i = 0; i <= kWordsBefore; ++i)
        archive.ReadInt(word);
    return word;
}

} // namespace gametest
