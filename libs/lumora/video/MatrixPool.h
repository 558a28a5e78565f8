#pragma once

#include "lumora/math/Matrix4.h"

namespace lumora {
namespace video {

// A matrix from the engine's pool, its contents undefined; taken under the matrix-pool lock.
core::matrix4* takePooledMatrix();
// Gives a matrix of takePooledMatrix back; null is ignored.
void givePooledMatrix(core::matrix4* matrix);

} // namespace video
} // namespace lumora
