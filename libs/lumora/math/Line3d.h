/*
 * Stores a 3D segment as two end points; the vector, middle and lengths are computed at each call,
 * so either end can be changed freely.
 */
#pragma once

#include "lumora/math/Vector3d.h"

namespace lumora {
namespace core {

template <class T> class line3d {
public:
    constexpr line3d() = default;
    constexpr line3d(const vector3d<T>& start, const vector3d<T>& end) : start(start), end(end) {}

    bool operator==(const line3d& o) const { return start == o.start && end == o.end; }
    vector3d<T> getVector() const { return end - start; }
    vector3d<T> getMiddle() const { return (start + end) / static_cast<T>(2); }
    T getLength() const { return getVector().getLength(); }
    // Orders segments the same way as getLength, without needing the root.
    T getLengthSQ() const { return getVector().getLengthSQ(); }

    vector3d<T> start;
    vector3d<T> end;
};

using line3df = line3d<float>;

} // namespace core
} // namespace lumora
