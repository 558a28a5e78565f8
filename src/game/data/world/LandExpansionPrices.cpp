#include "game/data/world/LandExpansionPrices.h"

LandExpansionPrices& LandExpansionPrices::GetInstance() {
    static LandExpansionPrices prices;
    return prices;
}
