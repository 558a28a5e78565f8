#pragma once

#include "lumora/io/IFileSystem.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/Mesh.h"
#include "lumora/scene/TerrainPatch.h"
#include "lumora/video/Image.h"

#include <string>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class CCameraSceneNode;

// A square grid of vertices made from a grey-scale height image, drawn patch by patch at a detail
// level chosen from each patch's distance to the active camera. The node applies its own position,
// rotation and scale to the vertices, so it draws in world space with the identity transformation
// and parent transformations play no part.
class CTerrainSceneNode : public ISceneNode {
public:
    // The attribute mask chooses the vertex attributes (the position is always present); the detail
    // level count is cut to what the patch size allows, and to 31, when an image is loaded.
    CTerrainSceneNode(const boost::intrusive_ptr<io::IFileSystem>& fileSystem, int32_t id,
                      uint32_t attributeMask, int32_t maxLod, int32_t patchSize,
                      const core::vector3df& position, const core::quaternion& rotation,
                      const core::vector3df& scale);
    ~CTerrainSceneNode() override;

    // Builds the grid from the image (its width is the grid's side), every vertex with the colour and
    // the heights smoothed as often as asked. False, with the terrain unchanged, for a null file, an
    // image that cannot be loaded, or one that is not square or wider than 1025 pixels.
    bool loadHeightImage(const boost::intrusive_ptr<io::IReadFile>& file, video::SColor vertexColor,
                         int32_t smoothingPasses);
    // Rewrites the drawn texture coordinates at these scales; 0 for the second means the first's.
    void setTextureScales(float scale1, float scale2);
    // Recomputes the drawn positions from the source positions with the terrain's transformation.
    void applyTransform();

    // Render data 0 only sets the world transformation; any other value draws.
    void render(uint32_t part) override;
    // With an active camera: registers for drawing, then recomputes the detail levels and indices when
    // the camera moved or turned far enough. Answers true.
    bool registerPart(uint32_t part) override;
    void enumerateParts(SCullingProcess& process) override { process(this, 0); }
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t part) override {
        return sourceMesh_->getMaterial(part);
    }
    uint32_t getMaterialCount() const override { return sourceMesh_->getMeshBufferCount(); }
    const core::vector3df& getPosition() const override { return position_; }
    void setPosition(const core::vector3df& position) override;
    const core::quaternion& getRotation() const override { return rotation_; }
    void setRotation(const core::quaternion& rotation) override;
    const core::vector3df& getScale() const override { return scale_; }
    void setScale(const core::vector3df& scale) override;
    uint32_t getType() const override { return ESNT_TERRAIN; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    boost::intrusive_ptr<ISceneNode> clone() override;

    // The untransformed vertices; its material 0 and attribute map 0 are the terrain's.
    CMesh* getMesh() const { return sourceMesh_.get(); }
    // The drawn vertices and the index list of the last detail computation.
    CMeshBuffer* getRenderBuffer() const { return renderBuffer_.get(); }
    int32_t getGridSize() const { return gridSize_; }
    int32_t getPatchesPerSide() const { return patchesPerSide_; }
    int32_t getMaxLod() const { return maxLod_; }
    const std::vector<double>& getLodThresholds() const { return lodThresholds_; }
    // -1 for a patch that is not drawn.
    int32_t getPatchLod(int32_t row, int32_t column) const {
        return patches_[static_cast<size_t>(row) * patchesPerSide_ + column].lod;
    }
    const std::string& getHeightmapName() const { return heightmapName_; }
    float getTextureScale1() const { return textureScale1_; }
    float getTextureScale2() const { return textureScale2_; }

private:
    bool loadHeightImage(io::IReadFile* file, video::SColor vertexColor, int32_t smoothingPasses,
                         video::IVideoDriver* driver);
    void limitLodToPatchSize();
    bool prepareVertexBuffers(video::IVideoDriver& driver);
    void prepareIndexBuffer(video::IVideoDriver& driver);
    void fillSourceVertices(const video::CImage& image, video::SColor vertexColor);
    void smoothHeights(int32_t passes);
    void computeNormals();
    void copyToRenderBuffer();
    void allocateIndices();
    void computeLodThresholds();
    void createPatchGrid();
    void updatePatchBounds();
    // Answers false when the camera stayed within the tolerances and the levels stand.
    bool selectPatchLods(CCameraSceneNode& camera);
    void buildIndices();
    template <class Index> void buildIndicesOfType(Index* indices);
    uint32_t vertexIndex(const STerrainPatch& patch, int32_t row, int32_t column, int32_t u, int32_t v) const;

    int32_t gridSize_ = 0;
    core::vector3df position_;
    core::quaternion rotation_;
    core::vector3df pivot_;
    core::vector3df scale_;
    core::vector3df centre_;
    int32_t patchSize_;
    int32_t patchQuads_;
    int32_t patchesPerSide_ = 0;
    int32_t maxLod_;
    core::aabbox3df box_;
    std::vector<double> lodThresholds_;
    std::vector<STerrainPatch> patches_;
    boost::intrusive_ptr<CMesh> sourceMesh_;
    boost::intrusive_ptr<CMeshBuffer> renderBuffer_;
    int32_t indexCount_ = 0;
    bool forceLodUpdate_ = false;
    core::vector3df lastCameraPosition_;
    core::vector3df lastCameraAngles_;
    float lastCameraFov_;
    float cameraMoveTolerance_ = 10.0f;
    float cameraTurnTolerance_ = 1.0f;
    float cameraFovTolerance_ = 0.1f;
    float textureScale1_ = 1.0f;
    float textureScale2_ = 1.0f;
    std::string heightmapName_;
    boost::intrusive_ptr<io::IFileSystem> fileSystem_;
};

} // namespace scene
} // namespace lumora
