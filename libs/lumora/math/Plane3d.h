#pragma once

#include "lumora/math/Vector3d.h"

#include <cmath>

namespace lumora {
namespace core {

// The points p of the plane satisfy dot(Normal, p) + D = 0.
template <class T> class plane3d {
public:
    plane3d() : Normal(0, 1, 0), D(-static_cast<T>(0)) {}
    plane3d(const vector3d<T>& normal, T d) : Normal(normal), D(d) {}
    plane3d(const vector3d<T>& point, const vector3d<T>& normal)
        : Normal(normal), D(-point.dotProduct(normal)) {}

    bool operator==(const plane3d& o) const { return Normal == o.Normal && D == o.D; }

    T getDistanceTo(const vector3d<T>& point) const { return point.dotProduct(Normal) + D; }

    // The line where two planes meet: false when they are parallel. The normals enter with their
    // lengths (not squared lengths), so the point is exact for unit normals.
    bool getIntersectionWithPlane(const plane3d& other, vector3d<T>& linePoint,
                                  vector3d<T>& lineVector) const {
        const T f00 = Normal.getLength();
        const T f01 = Normal.dotProduct(other.Normal);
        const T f11 = other.Normal.getLength();
        const T det = f00 * f11 - f01 * f01;
        if (std::fabs(static_cast<double>(det)) < ROUNDING_ERROR_f64) return false;
        const double inverse = 1.0 / static_cast<double>(det);
        const T fc0 = static_cast<T>((f01 * other.D - f11 * D) * inverse);
        const T fc1 = static_cast<T>((f01 * D - f00 * other.D) * inverse);
        lineVector = Normal.crossProduct(other.Normal);
        linePoint = Normal * fc0 + other.Normal * fc1;
        return true;
    }

    vector3d<T> Normal;
    T D;
};

using plane3df = plane3d<float>;

} // namespace core
} // namespace lumora
