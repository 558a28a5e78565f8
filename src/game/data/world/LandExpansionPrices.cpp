/*
 * Keeps two price lists in step, so one index serves both.
 */
#include "game/data/world/LandExpansionPrices.h"

void LandExpansionPrices::Add(int32_t softPrice, int32_t friendPrice) {
    soft.push_back(softPrice);
    friendPoints.push_back(friendPrice);
}

void LandExpansionPrices::Clear() {
    soft.clear();
    friendPoints.clear();
}
