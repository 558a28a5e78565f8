/*
 * Passes new vertex data for one batch segment on to the batch mesh, which rewrites the segment
 * using the material's current technique; without a material or a driver nothing is written, and
 * the attribute map is ignored.
 */
#include "lumora/video/BatchMeshLink.h"

#include "lumora/scene/BatchMesh.h"

namespace lumora {
namespace scene {

void CBatchMeshLink::updateVertexData(const video::CVertexStreams& streams,
                                      const video::CPrimitiveStream& primitives, uint32_t attributeMask,
                                      const video::CMaterial* material,
                                      const video::CMaterialVertexAttributeMap*,
                                      video::IVideoDriver* driver) {
    if (material && driver)
        mesh_->rewriteSegment(segment_, streams, primitives, attributeMask, false, *material,
                              material->getTechnique(), *driver);
}

} // namespace scene
} // namespace lumora
