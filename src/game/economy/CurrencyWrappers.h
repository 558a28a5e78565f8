#pragma once

#include <cstdint>

// The current profile's accounts for callers that hold no profile; without one each does nothing.
void AddSoftCurrency(int32_t amount);
void AddHardCurrency(int32_t amount);
// False without a profile or when the hard balance does not cover the amount.
bool SpendHardCurrency(int32_t amount);
// The balance an ad network reports as earned, credited to the hard account.
void CreditAdNetworkBalance(int32_t amount);
// A rewarded video ended: one hard-currency unit, tracked as a free-cash reward.
void GrantRewardedVideoCrystal();
