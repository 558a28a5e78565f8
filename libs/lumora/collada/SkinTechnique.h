#pragma once

#include <cstdint>

namespace lumora {
namespace scene {
class ISceneNode;
} // namespace scene

namespace collada {
namespace detail {

// Deforms the vertices of one skinned mesh buffer by the bones of a skeleton: the skin record of the
// database, the skinning state the mesh shares with its techniques, and the node bones are searched
// under (none at first).
class ISkinTechnique {
public:
    ISkinTechnique(const void* skin, void* state) : skin_(skin), state_(state) {}
    virtual ~ISkinTechnique() = default;
    ISkinTechnique(const ISkinTechnique&) = delete;
    ISkinTechnique& operator=(const ISkinTechnique&) = delete;

    // Whether the processor computes the deformed vertices.
    virtual bool needsProcessor() const = 0;
    virtual void setSkeletonRoot(scene::ISceneNode* node) { skeletonRoot_ = node; }

    const void* getSkin() const { return skin_; }
    void* getState() const { return state_; }
    scene::ISceneNode* getSkeletonRoot() const { return skeletonRoot_; }

private:
    const void* skin_;
    void* state_;
    scene::ISceneNode* skeletonRoot_ = nullptr;
};

// Deforms on the processor.
class CSoftwareSkinTechnique : public ISkinTechnique {
public:
    using ISkinTechnique::ISkinTechnique;
    bool needsProcessor() const override { return true; }
};

// Leaves the deformation to the vertex shader.
class CHardwareMatrixSkinTechnique : public ISkinTechnique {
public:
    using ISkinTechnique::ISkinTechnique;
    bool needsProcessor() const override { return false; }
};

} // namespace detail
} // namespace collada
} // namespace lumora
