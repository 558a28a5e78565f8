#pragma once

#include "lumora/collada/BufferPolicy.h"
#include "lumora/collada/SkinnedMeshInterface.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/ProcessBufferRing.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace lumora {
namespace collada {

// A skinned character assembled from exchangeable modules: each category (a body slot) has at most one
// selected module, a skinned mesh of the same file. Module buffers skinned on the processor whose
// materials batch together are concatenated into shared merged buffers (16-bit indices, so at most
// 65,536 vertices each) and drawn with one call; the others pass through as they are.
class CModularSkinnedMesh : public ISkinnedMesh {
public:
    enum ESizePolicy : uint32_t { ESP_GROW = 0, ESP_EXACT = 1, ESP_FIXED = 2 };
    enum EFlags : uint32_t {
        EF_MERGED = 1,          // some modular buffer is merged
        EF_BOX_DIRTY = 2,       // the box is recomputed at the next query
        EF_REBUILD = 4,         // the modular buffers are rebuilt before the next use
        EF_RESERVE_SOURCES = 8, // a source of the last merged buffer draws through its reserve buffer
        EF_COPIED_SOURCES = 16, // a source of the last merged buffer was concatenated
    };
    // Attributes skinning writes every frame, and those copied once at a rebuild.
    static constexpr uint32_t kDynamicAttributes = 0x07F90001;
    static constexpr uint32_t kStaticAttributes = 0xF806FFFE;
    // Vertices a merged buffer's 16-bit indices reach.
    static constexpr uint32_t kMaxMergedVertices = 65536;

    // Size mode 0 sizes merged buffers exactly, any other lets them only grow. Selects every
    // category's default module and builds the buffers.
    CModularSkinnedMesh(const CColladaDatabase& database, const SResRecord& record, CRootSceneNode* root,
                        int32_t sizeMode, bool frameStreams, const SBufferPolicy& streamPolicy);
    ~CModularSkinnedMesh() override;

    boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(buffers_.size()); }
    boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df&) override {}
    uint32_t getMeshType() const override { return EMT_MODULAR_SKINNED; }
    void animate(uint32_t timeMs) override;
    uint32_t onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                         uint32_t index) override;
    void updateSkinTechnique(uint32_t index) override;
    bool isSoftwareSkinned() const override { return (flags_ & EF_MERGED) != 0; }
    void setAnimated(bool animated) override;
    // Passed on to every selected module.
    void setStaticSkinning(bool on) override;

    void setCategoryCount(uint32_t count, bool update);
    // Selects module moduleIndex of the category (-1: none); the same index again changes nothing.
    void setModule(uint32_t category, int32_t moduleIndex, bool update);
    // By the names of a switchable category and of a module; a reference that matches nothing empties
    // the category.
    void setModule(const char* categoryName, const char* moduleReference, bool update);
    // The position of the module in the first switchable category, in order, that lists it; -1 when none.
    int32_t findModule(const char* moduleReference) const;
    int32_t getCategoryCount() const;
    const char* getCategoryName(uint32_t category) const;
    int32_t getCategoryModuleCount(uint32_t category) const;
    const char* getModuleReference(uint32_t category, uint32_t module) const;
    int32_t getSelectedModule(uint32_t category) const;
    IMesh* getModuleMesh(uint32_t category) const;
    // A new instance of a module of the category, not selected; null when it builds nothing.
    boost::intrusive_ptr<IMesh> instantiateModule(uint32_t category, int32_t module) const;
    const std::map<video::CMaterial*, boost::intrusive_ptr<scene::CMeshBuffer>>*
    getReserveBuffers(uint32_t category) const {
        return category < categories_.size() ? &categories_[category].reserveBuffers : nullptr;
    }
    void setReserveBuffer(uint32_t category, video::CMaterial* material,
                          const boost::intrusive_ptr<scene::CMeshBuffer>& buffer);
    void refreshReserveBuffers();
    // Rebuilds the modular buffers; 0, or 2 when a fixed-size buffer is too small.
    uint32_t updateBuffer(bool frameStreams);

    uint32_t getFlags() const { return flags_; }
    uint32_t getSizePolicy() const { return sizePolicy_; }
    void setSizePolicy(uint32_t policy) { sizePolicy_ = policy; }
    bool isMerged(uint32_t index) const { return index < buffers_.size() && buffers_[index].merged; }
    // The (category, module buffer) pairs drawn by modular buffer index, in order.
    const std::vector<std::pair<uint32_t, uint32_t>>* getSources(uint32_t index) const {
        return index < buffers_.size() ? &buffers_[index].sources : nullptr;
    }
    video::IBuffer* getVertexBuffer(uint32_t index) const {
        return index < buffers_.size() ? buffers_[index].vertexBuffer.get() : nullptr;
    }

private:
    struct SCategory {
        int32_t moduleIndex = -1;
        boost::intrusive_ptr<IMesh> mesh;
        boost::intrusive_ptr<scene::CMeshBuffer> reserveBuffer;
        std::map<video::CMaterial*, boost::intrusive_ptr<scene::CMeshBuffer>> reserveBuffers;

        void reset() {
            moduleIndex = -1;
            mesh = nullptr;
            reserveBuffer = nullptr;
        }
    };
    struct SModularBuffer {
        boost::intrusive_ptr<video::IBuffer> vertexBuffer;
        boost::intrusive_ptr<scene::CMeshBuffer> meshBuffer;
        boost::intrusive_ptr<video::CMaterial> material;
        boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
        std::vector<std::pair<uint32_t, uint32_t>> sources;
        bool merged = false;
        uint32_t vertexCount = 0; // of the concatenated sources
        std::shared_ptr<video::CProcessBufferRing> ring;
    };

    SResRecord categoryRecord(uint32_t category) const;
    SResRecord moduleInstance(uint32_t category, int32_t module) const;
    // The first switchable category's position of the reference, with that category; -1 when none.
    int32_t searchModule(const char* reference, uint32_t* category) const;
    static ISkinnedMesh* skinned(IMesh* mesh);
    bool drawsThroughReserve(uint32_t category) const;
    void groupSources();
    uint32_t buildMergedBuffer(uint32_t index, const SModularBuffer* earlier, bool frameStreams);
    bool resize(video::IBuffer& buffer, uint32_t bytes) const;
    void fillMergedBuffer(SModularBuffer& buffer);
    void compose(uint32_t index, bool reserveOnly);
    bool rebuildsWithFrameStreams() const { return (getPrepareMask() & 1u) == 0; }

    SResRecord record_;
    CRootSceneNode* root_;
    video::IVideoDriver* driver_;
    std::vector<SCategory> categories_;
    std::vector<SModularBuffer> buffers_;
    uint32_t sizePolicy_;
    mutable core::aabbox3df box_;
    mutable uint32_t flags_ = EF_BOX_DIRTY;
    SBufferPolicy streamPolicy_;
};

} // namespace collada
} // namespace lumora
