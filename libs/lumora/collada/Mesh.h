#pragma once

#include "lumora/collada/BufferPolicy.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/math/Matrix4.h"
#include "lumora/scene/IMesh.h"

#include <cstdint>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

class CRootSceneNode;

// Answers of onPrepareBufferForRendering: the buffer can be drawn this frame (4 also asks for the
// finishing call after the draw); 5 means the buffer is served from the source mesh and not drawn.
enum EPrepareBufferStatus : uint32_t { EPBS_DRAW_AND_FINISH = 4, EPBS_SOURCE = 5, EPBS_DRAW = 16 };

// The kinds of database meshes getMeshType tells apart.
enum EMeshType : uint32_t { EMT_STATIC = 0, EMT_MORPHING = 1, EMT_SKINNED = 2, EMT_MODULAR_SKINNED = 3 };

// A mesh of the scene database: the scene mesh with the identifier of its record, the database it
// keeps loaded, an animation step and the preparation of each buffer before it is registered (stage 0)
// and drawn (stage 1). The defaults suit a static mesh.
class IMesh : public scene::IMesh {
public:
    IMesh() = default;
    explicit IMesh(const CColladaDatabase& database) : database_(database) {}

    virtual const char* getUID() const { return id_; }
    const CColladaDatabase& getDatabase() const { return database_; }
    // Bit i set: buffer i needs no preparation call before it is drawn.
    uint32_t getPrepareMask() const { return prepareMask_; }

    virtual uint32_t getSceneMeshType() const { return 0; }
    virtual uint32_t getMeshType() const { return EMT_STATIC; }
    virtual void animate(uint32_t timeMs) {}
    // What of the mesh's derived state went stale (skinned meshes: their bones moved).
    virtual void setDirty(uint32_t flags) {}
    virtual uint32_t onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                                 uint32_t bufferIndex) {
        return EPBS_DRAW;
    }
    virtual void onFinishBufferRendering(video::IVideoDriver* driver, uint32_t bufferIndex) {}
    // Prepares the private buffers of meshes that compute their vertices: with the flag set the
    // buffers take driver storage per frame, otherwise persistent storage of the policy.
    virtual void setupProcessingBuffers(video::IVideoDriver* driver, int32_t flag,
                                        const SBufferPolicy& policy) {}
    // Sets the driver's world transformation to the node's.
    virtual void applyTransformation(video::IVideoDriver* driver, const core::matrix4& transformation);
    // The mesh record the mesh reads; null when it reads none.
    virtual SResRecord getMeshData() const { return SResRecord(); }
    // Skinned meshes keep the root of their model and take their targets from it.
    virtual void bindToRoot(CRootSceneNode* root) {}

protected:
    void setUID(const char* id) { id_ = id ? id : ""; }
    void setPrepareMask(uint32_t mask) { prepareMask_ = mask; }

private:
    const char* id_ = "";
    CColladaDatabase database_;
    uint32_t prepareMask_ = 0;
};

} // namespace collada
} // namespace lumora
