/*
 * Produces random numbers from one shared state, seeded with fixed values on first use, so the
 * sequence after a reset is the same each time.
 */
#include "plume/base/Random.h"

namespace plume {

namespace {

constexpr int kLag = 8;
constexpr uint64_t kMultiplier = 716514398;
constexpr uint32_t kInitialCarry = 362436;
constexpr uint32_t kInitialState[kLag] = {0x0ECE59F5, 0x7BE3FAAD, 0x927D4636, 0x6DC8F60B,
                                          0x123C5E6F, 0xA7CFA077, 0x2BEC5B77, 0xB0DF8DF6};

struct Generator {
    uint32_t q[kLag];
    uint32_t carry;
    uint32_t index;
};

Generator generator;
bool initialised = false;

} // namespace

void resetRandom() {
    for (int i = 0; i < kLag; ++i)
        generator.q[i] = kInitialState[i];
    generator.carry = kInitialCarry;
    // The index is advanced before use, so the first number comes from slot 0.
    generator.index = kLag - 1;
    initialised = true;
}

uint32_t nextRandom() {
    if (!initialised) resetRandom();
    Generator& g = generator;
    // The mask wraps 7 to 0 and needs kLag to be a power of two.
    g.index = (g.index + 1) & (kLag - 1);
    // The multiplier is 64 bits wide, so the product keeps its high half for the carry.
    const uint64_t t = kMultiplier * g.q[g.index] + g.carry;
    g.carry = uint32_t(t >> 32);
    uint32_t x = uint32_t(t) + g.carry;
    // A sum below the carry has wrapped past 32 bits; the overflow is added back to both.
    if (x < g.carry) {
        ++x;
        ++g.carry;
    }
    g.q[g.index] = 0xFFFFFFFEu - x;
    return g.q[g.index];
}

} // namespace plume
