/*
 * Ends a buffer's render by returning its output streams to the driver, and picks the matrix a
 * skinned mesh is drawn with.
 */
#include "lumora/collada/SkinnedMeshInterface.h"

#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"

namespace lumora {
namespace collada {

namespace {
constexpr uint32_t kSkinnedAttributes = 1u << video::EVA_POSITION | 1u << video::EVA_NORMAL;
} // namespace

void ISkinnedMesh::onFinishBufferRendering(video::IVideoDriver* driver, uint32_t bufferIndex) {
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = getMeshBuffer(bufferIndex);
    if (driver && buffer && buffer->getVertexStreams())
        driver->releaseProcessBuffer(video::EPBK_POOLED, *buffer->getVertexStreams(), kSkinnedAttributes,
                                     nullptr);
    // Clears just this buffer's bit: for index 2 a mask of 5 becomes 1. Bit 0 alone still makes
    // drawsSkinnedVertices true.
    setPrepareMask(getPrepareMask() & ~(1u << bufferIndex));
}

void ISkinnedMesh::applyTransformation(video::IVideoDriver* driver, const core::matrix4& transformation) {
    IMesh::applyTransformation(driver, drawsSkinnedVertices() ? core::matrix4() : transformation);
}

} // namespace collada
} // namespace lumora
