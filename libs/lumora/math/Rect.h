/*
 * Describes an axis-aligned rectangle by two corners and works out width, height and size from
 * them on request. The corners are stored as given, so swapped corners give negative sizes and
 * contain no point.
 */
#pragma once

#include "lumora/math/Dimension2d.h"
#include "lumora/math/Vector2d.h"

namespace lumora {
namespace core {

// Upper-left and lower-right corners; screen rectangles use int.
template <class T> class rect {
public:
    constexpr rect() = default;
    constexpr rect(T left, T top, T right, T bottom)
        : UpperLeftCorner(left, top), LowerRightCorner(right, bottom) {}
    // The far corner is position plus size: (10, 20) with size 100 by 50 ends at (110, 70).
    rect(const vector2d<T>& upperLeft, const dimension2d<T>& size)
        : UpperLeftCorner(upperLeft), LowerRightCorner(upperLeft.X + size.Width, upperLeft.Y + size.Height) {}

    bool operator==(const rect& o) const {
        return UpperLeftCorner == o.UpperLeftCorner && LowerRightCorner == o.LowerRightCorner;
    }
    bool operator!=(const rect& o) const { return !(*this == o); }

    T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
    T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }
    dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }
    // All four borders count as inside: with X from 0 to 10, both 0 and 10 pass although the width
    // is 10.
    bool isPointInside(const vector2d<T>& p) const {
        return UpperLeftCorner.X <= p.X && UpperLeftCorner.Y <= p.Y && LowerRightCorner.X >= p.X &&
               LowerRightCorner.Y >= p.Y;
    }

    vector2d<T> UpperLeftCorner;
    vector2d<T> LowerRightCorner;
};

using recti = rect<int>;
using rectf = rect<float>;

} // namespace core
} // namespace lumora
