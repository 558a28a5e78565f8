#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Line3d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Triangle3d.h"

#include <cstdint>

namespace lumora {
namespace scene {

// Answers the triangles of a node for collision queries. Each query copies at most capacity triangles
// into the caller's array, moved by the transformation when one is given, and writes how many it
// delivered.
class ITriangleSelector : public virtual IReferenceCounted {
public:
    virtual int32_t countTriangles() const = 0;
    virtual void copyTriangles(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                               const core::matrix4* transform) = 0;
    // The triangles that may lie in the box: those not wholly beyond it on an axis.
    virtual void collectTrianglesInBox(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                                       const core::aabbox3df& box, const core::matrix4* transform) = 0;
    // The triangles the segment passes through, in storage order.
    virtual void collectTrianglesOnLine(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                                        const core::line3df& line, const core::matrix4* transform) = 0;
};

} // namespace scene
} // namespace lumora
