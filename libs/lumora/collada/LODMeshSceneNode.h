#pragma once

#include "lumora/collada/MeshSceneNode.h"
#include "lumora/scene/ILODSelector.h"

#include <vector>

namespace lumora {
namespace collada {

// A scene-database mesh node with one list of meshes per detail level; it registers and draws the
// buffers of the level its selector chooses, at most once per clock tick. Render data: bits 24-31 the
// level, bits 16-23 the mesh's index in the level's list, bits 0-15 the buffer number.
class CLODMeshSceneNode : public CMeshSceneNode {
public:
    using MeshList = std::vector<boost::intrusive_ptr<IMesh>>;

    CLODMeshSceneNode(const boost::intrusive_ptr<scene::ILODSelector>& selector, const char* uid, int32_t id,
                      const core::vector3df& position, const core::quaternion& rotation,
                      const core::vector3df& scale);

    static uint32_t makeRenderData(uint32_t level, uint32_t meshIndex, uint32_t bufferIndex) {
        return level << 24 | meshIndex << 16 | (bufferIndex + 1);
    }

    // The mesh named by the render data becomes the current mesh and draws the buffer.
    void render(uint32_t renderData) override;
    void renderThroughDelegate(uint32_t renderData) override { render(renderData); }
    // The drawable buffers of the current level's meshes (and the view pass with ESNF_SUBCLASS).
    bool registerPart(uint32_t part) override;
    // Every buffer of every level, unprepared.
    bool registerPartThroughDelegate(uint32_t part) override;
    // The level update, then the mesh node's animation.
    void animateAnimators(uint32_t timeMs) override;
    // The vertex count of the buffer named by the render data.
    int32_t getPartMaterialKey(uint32_t renderData) const override;
    // The union of the current level's mesh boxes, rebuilt after a level change.
    const core::aabbox3df& getBoundingBox() const override;
    const char* getUID() const override;
    uint32_t getType() const override { return scene::ESNT_DATABASE_LOD_MESH; }
    // A node with the same selector and placement and empty level lists.
    boost::intrusive_ptr<scene::ISceneNode> clone() override;
    // Each mesh of the current level in turn is told; the last one stays current.
    void onEffectiveVisibilityChanged(bool visible) override;

    // The builder appends the meshes of each level; null past the selector's levels.
    MeshList* getLevelMeshes(uint32_t level) { return level < levels_.size() ? &levels_[level] : nullptr; }
    uint32_t getCurrentLevel() const { return currentLevel_; }

private:
    void updateLevel();
    IMesh* meshOf(uint32_t renderData) const;
    bool registerBuffers(uint32_t part, uint32_t level, bool prepare);

    boost::intrusive_ptr<scene::ILODSelector> selector_;
    uint32_t currentLevel_ = 0;
    uint32_t stamp_ = 0xFFFFFFFF;
    // Set from the start, so that the first box asked for is that of level 0.
    mutable bool levelChanged_ = true;
    mutable core::aabbox3df localBox_;
    std::vector<MeshList> levels_;
};

} // namespace collada
} // namespace lumora
