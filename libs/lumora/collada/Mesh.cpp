/*
 * Holds the default world-transformation step of database meshes, which does nothing when the
 * driver is null.
 */
#include "lumora/collada/Mesh.h"

#include "lumora/video/IVideoDriver.h"

namespace lumora {
namespace collada {

void IMesh::applyTransformation(video::IVideoDriver* driver, const core::matrix4& transformation) {
    if (driver) driver->setTransform(video::ETS_WORLD, transformation);
}

} // namespace collada
} // namespace lumora
