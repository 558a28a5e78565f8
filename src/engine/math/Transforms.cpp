/*
 * Builds the identity, then overwrites element 2 with negative zero.
 */
#include "engine/math/Transforms.h"

void MakeIdentityTransform(lumora::core::matrix4& matrix) {
    matrix.makeIdentity();
    matrix[2] = -0.0f;
}
