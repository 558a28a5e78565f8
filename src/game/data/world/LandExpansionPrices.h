#pragma once

#include <cstdint>
#include <vector>

// The price of each land expansion step (index = tiles bought beyond the four starting ones), in soft
// currency and in friend points; the game database appends one step per record. The Game holds them.
struct LandExpansionPrices {
    std::vector<int32_t> soft;
    std::vector<int32_t> friendPoints;

    void Add(int32_t softPrice, int32_t friendPrice);
    void Clear();
};
