/*
 * Blends each edge separately, so a or b may be the rectangle being written.
 */
#include "plume/base/Rect.h"

#include "plume/base/Finite.h"

namespace plume {

void Rect::setLerp(const Rect& a, const Rect& b, float t) {
    xMin = finiteLerp(a.xMin, b.xMin, t);
    xMax = finiteLerp(a.xMax, b.xMax, t);
    yMin = finiteLerp(a.yMin, b.yMin, t);
    yMax = finiteLerp(a.yMax, b.yMax, t);
}

} // namespace plume
