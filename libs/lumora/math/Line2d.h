/*
 * Stores a 2D segment by its two end points and derives its vector and length from them on demand.
 */
#pragma once

#include "lumora/math/Vector2d.h"

namespace lumora {
namespace core {

template <class T> class line2d {
public:
    constexpr line2d() = default;
    constexpr line2d(const vector2d<T>& start, const vector2d<T>& end) : start(start), end(end) {}

    // Direction counts: swapping two different ends makes an unequal segment.
    bool operator==(const line2d& o) const { return start == o.start && end == o.end; }
    vector2d<T> getVector() const { return end - start; }
    T getLength() const { return getVector().getLength(); }

    vector2d<T> start;
    vector2d<T> end;
};

using line2df = line2d<float>;

} // namespace core
} // namespace lumora
