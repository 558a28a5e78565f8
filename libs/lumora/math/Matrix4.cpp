/*
 * Defines the shared identity matrix and builds view matrices from a camera position, a target and
 * an up vector.
 */
#include "lumora/math/Matrix4.h"

namespace lumora {
namespace core {

const CMatrix4<float> IdentityMatrix(CMatrix4<float>::EM4CONST_IDENTITY);

CMatrix4<float>& buildCameraLookAtMatrix(CMatrix4<float>& out, const vector3d<float>& position,
                                         const vector3d<float>& target, const vector3d<float>& up) {
    vector3d<float> zaxis = position - target;
    zaxis.normalize();
    // The up vector must not be parallel to the view direction, or this product has no direction.
    vector3d<float> xaxis = up.crossProduct(zaxis);
    xaxis.normalize();
    const vector3d<float> yaxis = zaxis.crossProduct(xaxis);
    const vector3d<float>* rows[3] = {&xaxis, &yaxis, &zaxis};
    for (int r = 0; r < 3; ++r) {
        out(r, 0) = rows[r]->X;
        out(r, 1) = rows[r]->Y;
        out(r, 2) = rows[r]->Z;
        // For a camera at (0, 0, 5) facing the origin with up (0, 1, 0), row 2 gets -5 here, which
        // puts the target at z = -5.
        out(r, 3) = -rows[r]->dotProduct(position);
        out(3, r) = 0;
    }
    out[15] = 1;
    return out;
}

} // namespace core
} // namespace lumora
