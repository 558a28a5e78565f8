#pragma once

#include <cstdint>

// The tracking of what the player buys for the island, shared by the items and the monsters.
// Where the shop was opened from (24885 its button, 32151 a goal, -1 unknown); the shop forgets it.
int32_t TakePurchaseOrigin();
// Each price of at least 1 as a purchase of its own: the soft one (currency 0), then the hard one (1).
void TrackPaidPrices(int32_t itemNumber, int32_t code, int32_t origin, int32_t softPrice, int32_t hardPrice);
