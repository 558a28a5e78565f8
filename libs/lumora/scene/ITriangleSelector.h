#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {
namespace scene {

// Answers the triangles of a node for collision queries; the collision code gives it its operations.
class ITriangleSelector : public virtual IReferenceCounted {};

} // namespace scene
} // namespace lumora
