#include "support/TriangleMeshWriter.h"

#include "support/ClientMemoryBuffer.h"

#include <cstring>

namespace testsupport {

using namespace lumora;

namespace {

std::vector<uint8_t> encodeIndices(const std::vector<uint32_t>& indices, uint16_t indexType) {
    const size_t width = indexType == video::EIT_8BIT ? 1 : indexType == video::EIT_16BIT ? 2 : 4;
    std::vector<uint8_t> bytes(indices.size() * width);
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint32_t value = indices[i];
        std::memcpy(bytes.data() + i * width, &value, width); // little-endian host: the low bytes
    }
    return bytes;
}

} // namespace

boost::intrusive_ptr<scene::CMesh> writeTriangleMesh(const TriangleMeshDescription& description) {
    std::vector<float> components;
    for (const core::vector3df& p : description.positions) {
        components.insert(components.end(), {p.X, p.Y});
        if (description.componentCount == 3) components.push_back(p.Z);
    }
    const uint32_t vertexBytes = static_cast<uint32_t>(components.size() * sizeof(float));
    boost::intrusive_ptr<video::IBuffer> vertices =
        ClientMemoryBuffer::withCopyOf(components.data(), vertexBytes, video::EBT_VERTEX, video::EBU_NONE);
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(0);
    const video::SVertexStreamData position{
        vertices, 0, video::EVAVT_FLOAT, description.componentCount,
        static_cast<uint16_t>(description.componentCount * sizeof(float))};
    streams->setStreamData(&position, 1u << video::EVA_POSITION, false);
    streams->setVertexCount(static_cast<uint32_t>(description.positions.size()));

    video::CPrimitiveStream primitives;
    primitives.indexType = description.indexType;
    primitives.primitiveType = description.primitiveType;
    primitives.endVertex = static_cast<uint32_t>(description.positions.size());
    primitives.indexCount = description.indexType == video::EIT_NONE
                                ? static_cast<uint32_t>(description.positions.size())
                                : static_cast<uint32_t>(description.indices.size());
    if (description.indexType != video::EIT_NONE) {
        std::vector<uint8_t> bytes = encodeIndices(description.indices, description.indexType);
        primitives.indexBuffer = ClientMemoryBuffer::withCopyOf(
            bytes.data(), static_cast<uint32_t>(bytes.size()), video::EBT_INDEX, video::EBU_NONE);
    }
    boost::intrusive_ptr<scene::CMesh> mesh(new scene::CMesh());
    mesh->addMeshBuffer(new scene::CMeshBuffer(streams, primitives), nullptr, nullptr);
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace testsupport
