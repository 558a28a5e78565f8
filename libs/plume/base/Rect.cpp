#include "plume/base/Rect.h"

#include "plume/base/Finite.h"

namespace plume {

namespace {

float lerp(float a, float b, float t) {
    return finite(a + t * (b - a));
}

} // namespace

void Rect::setLerp(const Rect& a, const Rect& b, float t) {
    xMin = lerp(a.xMin, b.xMin, t);
    xMax = lerp(a.xMax, b.xMax, t);
    yMin = lerp(a.yMin, b.yMin, t);
    yMax = lerp(a.yMax, b.yMax, t);
}

} // namespace plume
