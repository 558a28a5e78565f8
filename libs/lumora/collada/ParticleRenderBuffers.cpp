/*
 * Builds and keeps the geometry that particles are drawn with: a quad template for each vertex
 * attribute mask, one index buffer for quads and one for each mesh. An index buffer repeats its
 * template's indices once per particle in 16 bits, so particle counts are clamped before it is
 * built. All of it sits in one static record shared by the nodes and stays there until
 * releaseSharedRenderData. A quad template has to exist before the quad index buffer can be built
 * from it.
 */
#include "lumora/collada/ParticleSystemSceneNode.h"

#include "lumora/core/Printer.h"
#include "lumora/scene/VertexAttributeCursor.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace collada {
namespace {

constexpr uint32_t kQuadVertexCount = 4;
// Two triangles, 0-1-2 and 0-2-3, that share the diagonal from corner 0 to corner 2.
constexpr uint16_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};
constexpr float kQuadTexCoords[kQuadVertexCount][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr int kClampLogLevel = 2;

// One quad index buffer serves the templates of all masks, because they differ in vertex layout
// but not in indices.
struct SSharedRenderData {
    std::vector<boost::intrusive_ptr<scene::CMeshBuffer>> quadTemplates;
    boost::intrusive_ptr<video::IBuffer> quadIndexBuffer;
    // The particle count the quad index buffer was last built for; a request up to it needs no
    // rebuild.
    uint32_t quadCapacity = 0;
    std::vector<IParticleSystemSceneNode::PSRenderData> meshes;
};

SSharedRenderData& shared() {
    static SSharedRenderData data;
    return data;
}

boost::intrusive_ptr<scene::CMeshBuffer> makeQuadTemplate(video::IVideoDriver& driver, uint32_t mask) {
    auto* indices = new uint8_t[sizeof(kQuadIndices)];
    std::memcpy(indices, kQuadIndices, sizeof(kQuadIndices));
    video::CPrimitiveStream primitives;
    primitives.indexBuffer =
        driver.createBuffer(video::EBT_INDEX, video::EBU_NONE, sizeof(kQuadIndices), indices, true);
    primitives.indexCount = sizeof(kQuadIndices) / sizeof(kQuadIndices[0]);
    primitives.endVertex = kQuadVertexCount;
    primitives.indexType = video::EIT_16BIT;
    primitives.primitiveType = video::EPT_TRIANGLES;
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(mask);
    // Created without storage, because the vertex size is known only once setStreams has laid out
    // the attributes of the mask.
    const boost::intrusive_ptr<video::IBuffer> vertices =
        driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, 0, nullptr, true);
    if (streams && vertices) {
        const uint16_t vertexSize = streams->setStreams(vertices, mask, false, false);
        const uint32_t bytes = kQuadVertexCount * vertexSize;
        // The block starts zeroed, and only texture coordinates and normals are written below, so
        // any other attribute of the mask reads as zero.
        auto* block = new uint8_t[bytes]();
        vertices->resetClientData(bytes, block, true, false);
        const video::CScopedBufferMapping mapping(vertices.get(), 0, video::EBMA_WRITE);
        const scene::CVertexAttributeCursor texCoords(mapping.data(), *streams, video::EVA_TEXCOORD0);
        const scene::CVertexAttributeCursor normals(mapping.data(), *streams, video::EVA_NORMAL);
        for (uint32_t vertex = 0; vertex < kQuadVertexCount; ++vertex) {
            // The mask may lack either attribute, so each cursor is tested before it is written
            // through.
            if (texCoords) texCoords.setVector2(vertex, kQuadTexCoords[vertex][0], kQuadTexCoords[vertex][1]);
            if (normals) normals.setVector3(vertex, core::vector3df(0.0f, 0.0f, 1.0f));
        }
        streams->setVertexCount(kQuadVertexCount);
    }
    return new scene::CMeshBuffer(streams, primitives);
}

// The template's indices repeated count times, each copy shifted by the template's vertex count.
boost::intrusive_ptr<video::IBuffer> buildIndexBuffer(video::IVideoDriver& driver, uint32_t count,
                                                      const scene::CMeshBuffer& geometry,
                                                      boost::intrusive_ptr<video::IBuffer> buffer) {
    // A buffer passed in is refilled rather than replaced, so whoever already holds it sees the
    // longer index list.
    if (!buffer) buffer = driver.createBuffer(video::EBT_INDEX, video::EBU_STATIC, 0, nullptr, true);
    const video::CPrimitiveStream& primitives = geometry.getPrimitiveStream();
    const auto& streams = geometry.getVertexStreams();
    if (!buffer || !primitives.indexBuffer || !streams) return buffer;
    const uint32_t indexCount = primitives.indexCount;
    // 100 quads of 6 indices take 100 * 6 * 2 = 1200 bytes.
    const uint32_t needed = count * indexCount * sizeof(uint16_t);
    // The list for fewer particles is the beginning of the list for more, so a buffer that is
    // large enough is kept as it is.
    if (buffer->getSize() >= needed) return buffer;
    const video::CScopedBufferMapping source(primitives.indexBuffer.get(), 0, video::EBMA_READ);
    const uint32_t sourceBytes = primitives.indexBuffer->getSize();
    // The offset is compared with the size first, since the unsigned subtraction after it would
    // wrap round for an offset past the end.
    if (!source.data() || primitives.indexOffset > sourceBytes ||
        indexCount > (sourceBytes - primitives.indexOffset) / sizeof(uint16_t))
        return buffer;
    buffer->resetClientData(needed, new uint8_t[needed], true, false);
    {
        // The inner block ends this mapping before the buffer is bound below.
        const video::CScopedBufferMapping target(buffer.get(), 0, video::EBMA_WRITE);
        if (!target.data()) return buffer;
        const uint8_t* from = source.data() + primitives.indexOffset;
        uint8_t* to = target.data();
        uint16_t base = 0;
        const auto vertexCount = static_cast<uint16_t>(streams->getVertexCount());
        // For a quad the base goes 0, 4, 8, so the third copy reads 8, 9, 10, 8, 10, 11. The
        // clamped count is what keeps these sums within 16 bits.
        for (uint32_t copy = 0; copy < count; ++copy, base = static_cast<uint16_t>(base + vertexCount))
            for (uint32_t i = 0; i < indexCount; ++i, to += sizeof(uint16_t)) {
                uint16_t index = 0;
                // Copied bytewise, because the index offset need not leave the source aligned for
                // 16-bit reads.
                std::memcpy(&index, from + i * sizeof(uint16_t), sizeof(index));
                index = static_cast<uint16_t>(index + base);
                std::memcpy(to, &index, sizeof(index));
            }
    }
    buffer->bind(0, 0);
    return buffer;
}

uint32_t templateVertices(const scene::CMeshBuffer& geometry) {
    const auto& streams = geometry.getVertexStreams();
    return streams ? streams->getVertexCount() : 0;
}

} // namespace

// The limit is the number of whole templates that fit into kMaxIndexedVertices: with four vertices
// each, a quarter of it. A zero or negative count gives 0 without a log line.
int32_t IParticleSystemSceneNode::clampParticleCount(int32_t count, uint32_t vertices, const char* name) {
    if (count <= 0) return 0;
    // A template without vertices counts as one: its particles still take storage.
    const auto limit = static_cast<int32_t>(kMaxIndexedVertices / std::max(vertices, 1u));
    if (count <= limit) return count;
    os::Printer::logf(kClampLogLevel, "[%s] %d particles of %u vertices exceed 16-bit indices: using %d.",
                      name ? name : "", count, vertices, limit);
    return limit;
}

// Returns the template already made for exactly this mask, or makes and keeps a new one. Without a
// driver only an existing template can be returned, otherwise null.
boost::intrusive_ptr<scene::CMeshBuffer>
IParticleSystemSceneNode::getQuadTemplate(video::IVideoDriver* driver, uint32_t mask) {
    SSharedRenderData& data = shared();
    for (const auto& quad : data.quadTemplates)
        if (quad->getVertexStreams() && quad->getVertexStreams()->getAttributeMask() == mask) return quad;
    if (!driver) return nullptr;
    data.quadTemplates.push_back(makeQuadTemplate(*driver, mask));
    return data.quadTemplates.back();
}

boost::intrusive_ptr<video::IBuffer> IParticleSystemSceneNode::getQuadIndexBuffer(video::IVideoDriver* driver,
                                                                                  int32_t count) {
    SSharedRenderData& data = shared();
    // Without a driver or a template nothing can be built, so the caller gets the current buffer,
    // which may be null.
    if (!driver || data.quadTemplates.empty()) return data.quadIndexBuffer;
    const scene::CMeshBuffer& quad = *data.quadTemplates.front();
    const auto fitting = static_cast<uint32_t>(clampParticleCount(count, templateVertices(quad), "quads"));
    // The buffer only grows: a request for 50 after one for 200 returns the list for 200.
    if (fitting > data.quadCapacity) {
        data.quadIndexBuffer = buildIndexBuffer(*driver, fitting, quad, data.quadIndexBuffer);
        data.quadCapacity = fitting;
    }
    return data.quadIndexBuffer;
}

boost::intrusive_ptr<video::IBuffer>
IParticleSystemSceneNode::getMeshIndexBuffer(video::IVideoDriver* driver, int32_t count,
                                             const boost::intrusive_ptr<scene::CMeshBuffer>& mesh) {
    if (!mesh) return nullptr;
    SSharedRenderData& data = shared();
    // Meshes are told apart by pointer, so two equal meshes at different addresses have separate
    // index buffers.
    auto record = std::find_if(data.meshes.begin(), data.meshes.end(),
                               [&mesh](const PSRenderData& entry) { return entry.mesh == mesh; });
    if (record == data.meshes.end()) {
        data.meshes.push_back(PSRenderData{mesh, nullptr, 0});
        // Adding an entry may move the vector's storage, so the iterator is taken afresh.
        record = data.meshes.end() - 1;
    }
    const auto fitting = static_cast<uint32_t>(clampParticleCount(count, templateVertices(*mesh), "mesh"));
    if (driver && fitting > record->capacity) {
        record->indexBuffer = buildIndexBuffer(*driver, fitting, *mesh, record->indexBuffer);
        record->capacity = fitting;
    }
    return record->indexBuffer;
}

void IParticleSystemSceneNode::releaseSharedRenderData() {
    SSharedRenderData& data = shared();
    data.quadIndexBuffer.reset();
    data.quadTemplates.clear();
    // The capacity has to fall together with the buffer; otherwise a later request below the old
    // count would skip the build and return null.
    data.quadCapacity = 0;
    data.meshes.clear();
}

size_t IParticleSystemSceneNode::getQuadTemplateCount() {
    return shared().quadTemplates.size();
}

} // namespace collada
} // namespace lumora
