#pragma once

#include "lumora/math/Vector3d.h"

namespace lumora {
namespace core {

// Axis-aligned box. A new box is the empty box: minimum +largest float, maximum -largest float on
// every axis, so the first point added gives a box of zero size at that point.
template <class T> class aabbox3d {
public:
    constexpr aabbox3d() : MinEdge(LARGEST_FLOAT), MaxEdge(-LARGEST_FLOAT) {}
    constexpr aabbox3d(const vector3d<T>& minEdge, const vector3d<T>& maxEdge)
        : MinEdge(minEdge), MaxEdge(maxEdge) {}
    constexpr aabbox3d(T minX, T minY, T minZ, T maxX, T maxY, T maxZ)
        : MinEdge(minX, minY, minZ), MaxEdge(maxX, maxY, maxZ) {}

    bool operator==(const aabbox3d& o) const { return MinEdge == o.MinEdge && MaxEdge == o.MaxEdge; }
    bool operator!=(const aabbox3d& o) const { return !(*this == o); }

    void makeEmpty() { *this = aabbox3d(); }
    bool isEmpty() const { return MinEdge.X > MaxEdge.X || MinEdge.Y > MaxEdge.Y || MinEdge.Z > MaxEdge.Z; }
    void reset(const vector3d<T>& point) { MinEdge = MaxEdge = point; }

    void addInternalPoint(const vector3d<T>& p) {
        if (p.X < MinEdge.X) MinEdge.X = p.X;
        if (p.Y < MinEdge.Y) MinEdge.Y = p.Y;
        if (p.Z < MinEdge.Z) MinEdge.Z = p.Z;
        if (p.X > MaxEdge.X) MaxEdge.X = p.X;
        if (p.Y > MaxEdge.Y) MaxEdge.Y = p.Y;
        if (p.Z > MaxEdge.Z) MaxEdge.Z = p.Z;
    }
    void addInternalBox(const aabbox3d& b) {
        addInternalPoint(b.MinEdge);
        addInternalPoint(b.MaxEdge);
    }

    vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / static_cast<T>(2); }
    vector3d<T> getExtent() const { return MaxEdge - MinEdge; }

    // The squared distance from the point to the nearest point of the box; 0 inside it.
    T getDistanceFromSQ(const vector3d<T>& p) const {
        const vector3d<T> outside(axisOutside(p.X, MinEdge.X, MaxEdge.X),
                                  axisOutside(p.Y, MinEdge.Y, MaxEdge.Y),
                                  axisOutside(p.Z, MinEdge.Z, MaxEdge.Z));
        return outside.getLengthSQ();
    }

    bool isPointInside(const vector3d<T>& p) const {
        return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y &&
               p.Z >= MinEdge.Z && p.Z <= MaxEdge.Z;
    }
    // Touching boxes intersect.
    bool intersectsWithBox(const aabbox3d& o) const {
        return MinEdge.X <= o.MaxEdge.X && MinEdge.Y <= o.MaxEdge.Y && MinEdge.Z <= o.MaxEdge.Z &&
               MaxEdge.X >= o.MinEdge.X && MaxEdge.Y >= o.MinEdge.Y && MaxEdge.Z >= o.MinEdge.Z;
    }

    // The eight corners; corner i takes the maximum on x for bit 2, y for bit 1, z for bit 0.
    void getEdges(vector3d<T>* corners) const {
        for (int i = 0; i < 8; ++i)
            corners[i].set(i & 4 ? MaxEdge.X : MinEdge.X, i & 2 ? MaxEdge.Y : MinEdge.Y,
                           i & 1 ? MaxEdge.Z : MinEdge.Z);
    }

    vector3d<T> MinEdge;
    vector3d<T> MaxEdge;

private:
    static T axisOutside(T value, T low, T high) {
        if (value < low) return low - value;
        if (value > high) return value - high;
        return T(0);
    }
};

using aabbox3df = aabbox3d<float>;

} // namespace core
} // namespace lumora
