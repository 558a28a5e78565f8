/*
 * Blends two colours channel by channel in floating point.
 */
#include "plume/base/Color.h"

namespace plume {

namespace {

uint8_t lerp(uint8_t from, uint8_t to, float t) {
    // The cast truncates, hence the half: 10 to 13 at 0.5 gives 11.5, stored as 12.
    return uint8_t(int(float(from) + t * (float(to) - float(from)) + 0.5f));
}

} // namespace

void Color::setLerp(const Color& c1, const Color& c2, float t) {
    r = lerp(c1.r, c2.r, t);
    g = lerp(c1.g, c2.g, t);
    b = lerp(c1.b, c2.b, t);
    a = lerp(c1.a, c2.a, t);
}

} // namespace plume
