#pragma once

#include "lumora/scene/BatchCollectingDriver.h"
#include "lumora/scene/BatchMesh.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/PrimitiveStream.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace lumora {
namespace scene {

class CBatchSceneNode;
class CBatchSegmentRenderable;
class CSceneManager;
class ISceneNode;

// What the segment callback learns of each new segment; it may change the flags and the integer.
struct SBatchSegmentRecord {
    ISceneNode* node = nullptr;
    void* renderData = nullptr;
    uint32_t segmentIndex = 0;
    const video::CVertexStreams* vertexStreams = nullptr;
    const video::IBuffer* indexBuffer = nullptr;
    const CMeshBuffer* meshBuffer = nullptr;
    const video::CMaterial* material = nullptr; // the draw's own, before the group's took its place
    uint32_t indexCount = 0;
    CSceneManager* manager = nullptr;
    uint16_t flags = kBatchSegmentVisible;
    int32_t value = 0;
};

class IBatchSegmentCallback {
public:
    virtual ~IBatchSegmentCallback() = default;
    virtual void onSegment(SBatchSegmentRecord& record) = 0;
};

class IBatchMaterialCallback {
public:
    virtual ~IBatchMaterialCallback() = default;
    virtual void onMaterial(video::CMaterial& material) = 0;
};

struct SBatchCompilerSettings {
    // The driver that makes and fills the group buffers; the scene manager's when null. While a
    // collecting driver captures, the scene manager draws with that one, which cannot hold buffers.
    video::IVideoDriver* driver = nullptr;
    // For each vertex attribute, the group vertex buffer that holds it (one below the count; a larger
    // one means the last), with each buffer's usage (a list shorter than the count: its last usage).
    // Every attribute in one buffer keeps the material's own interleaved layout.
    std::array<uint8_t, video::EVA_COUNT> attributeBuffers{};
    std::vector<video::E_BUFFER_USAGE> vertexUsages{video::EBU_DYNAMIC};
    uint32_t vertexBufferCount = 1;
    video::E_BUFFER_USAGE indexUsage = video::EBU_NONE;
    uint16_t indexType = video::EIT_16BIT;
    IBatchMaterialCallback* materialCallback = nullptr;
    // Kept for the compiler's users; static batching sets 0.
    uint32_t option = 0;
    IBatchSegmentCallback* segmentCallback = nullptr;
    boost::intrusive_ptr<CBatchMesh> mesh;
    // With a node, draws whose material places segments in slots keep their vertices in object space
    // and get a renderable of the node that places them at draw time.
    CBatchSceneNode* node = nullptr;
};

// Turns the draws a collecting driver captured into the groups of a batch mesh: sorted so that
// compatible materials meet, cut where materials differ or a group would pass what its index type
// addresses, each group's vertices converted into world space in its material's batch layout. Draws
// from an updatable mesh buffer keep it as their segment's source.
class CBatchMeshCompiler : public IBatchBuilder {
public:
    explicit CBatchMeshCompiler(SBatchCompilerSettings settings) : settings_(std::move(settings)) {}

    void prepare(CSceneManager*, std::vector<SDrawInfo>&, SRenderTree*) override {}
    void build(CSceneManager* manager, std::vector<SDrawInfo>& draws, SRenderTree*) override {
        compile(manager, draws);
    }
    void finish() override {}

    void compile(CSceneManager* manager, std::vector<SDrawInfo>& draws);

    void setMaterialCallback(IBatchMaterialCallback* callback) { settings_.materialCallback = callback; }
    void setOption(uint32_t option) { settings_.option = option; }
    uint32_t getOption() const { return settings_.option; }
    void setSegmentCallback(IBatchSegmentCallback* callback) { settings_.segmentCallback = callback; }

    // The [first, end) ranges of the sorted records that share a group.
    static std::vector<std::pair<size_t, size_t>> cutGroups(const std::vector<SDrawInfo>& sorted,
                                                            uint32_t indexSize);

private:
    // False when the group's material has no batch binding.
    bool compileGroup(CSceneManager& manager, const std::vector<SDrawInfo>& draws,
                      std::pair<size_t, size_t> range, uint32_t& segmentIndex, SCompiledBatchGroup& out);
    // The renderable of the draw's node when its material places segments in slots, with the
    // segment's record added; null otherwise.
    CBatchSegmentRenderable* placeInSlots(const SDrawInfo& draw, uint32_t segmentIndex, uint32_t& renderData);

    SBatchCompilerSettings settings_;
    std::map<const ISceneNode*, CBatchSegmentRenderable*> renderables_;
};

} // namespace scene
} // namespace lumora
