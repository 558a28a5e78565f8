#pragma once

#include "lumora/math/Vector3d.h"

#include <cmath>

namespace lumora {
namespace core {

template <class T> class triangle3d {
public:
    constexpr triangle3d() = default;
    constexpr triangle3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
        : pointA(a), pointB(b), pointC(c) {}

    bool operator==(const triangle3d& o) const {
        return pointA == o.pointA && pointB == o.pointB && pointC == o.pointC;
    }

    // (B - A) x (C - A), normalised when it is not zero.
    vector3d<T> getNormal() const { return (pointB - pointA).crossProduct(pointC - pointA).normalize(); }

    // Where the infinite line through linePoint along lineVect meets the triangle's plane; false when it
    // runs parallel to the plane (the output is then not written). The point may lie behind linePoint.
    bool getIntersectionOfPlaneWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
                                        vector3d<T>& outIntersection) const {
        const vector3d<T> normal = getNormal();
        const T t2 = normal.dotProduct(lineVect);
        if (std::fabs(t2) <= static_cast<T>(ROUNDING_ERROR_f32)) return false;
        const T t = (pointA.dotProduct(normal) - normal.dotProduct(linePoint)) / t2;
        outIntersection = linePoint + lineVect * t;
        return true;
    }

    // Three same-side tests without projecting onto the plane: edges and corners count as inside, and so
    // does a point off the plane inside the triangle's prism.
    bool isPointInside(const vector3d<T>& p) const {
        return isOnSameSide(p, pointA, pointB, pointC) && isOnSameSide(p, pointB, pointA, pointC) &&
               isOnSameSide(p, pointC, pointA, pointB);
    }

    vector3d<T> pointA;
    vector3d<T> pointB;
    vector3d<T> pointC;

private:
    // Whether p1 and p2 lie on the same side of the edge a-b.
    static bool isOnSameSide(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& a,
                             const vector3d<T>& b) {
        const vector3d<T> edge = b - a;
        return edge.crossProduct(p1 - a).dotProduct(edge.crossProduct(p2 - a)) >= 0;
    }
};

using triangle3df = triangle3d<float>;

} // namespace core
} // namespace lumora
