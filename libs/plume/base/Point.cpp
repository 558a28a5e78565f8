/*
 * Passes coordinates through finite on construction, and the length too, since squaring can
 * overflow.
 */
#include "plume/base/Point.h"

#include "plume/base/Finite.h"

#include <cmath>

namespace plume {

Point::Point(float x, float y) : x(finite(x)), y(finite(y)) {}

float Point::length() const {
    return finite(std::sqrt(x * x + y * y));
}

} // namespace plume
