#pragma once

#include "lumora/collada/Mesh.h"

#include <cstdint>

namespace lumora {
namespace collada {

// A database mesh deformed by a skeleton. While it is animated (or for a few frames after the
// animation stopped) its vertices are already in world space, so it is drawn without the node's
// transformation. Skinning runs per buffer, on the processor or by a skin technique on the GPU.
class ISkinnedMesh : public IMesh {
public:
    // Frames drawn with the skinned vertices after setAnimated.
    static constexpr int32_t kAnimationCountdownStart = 4;

    ISkinnedMesh() = default;
    explicit ISkinnedMesh(const CColladaDatabase& database) : IMesh(database) {}

    uint32_t getMeshType() const override { return EMT_SKINNED; }
    // Gives this frame's output streams of the buffer ("Position" and "Normal") back to the driver.
    void onFinishBufferRendering(video::IVideoDriver* driver, uint32_t bufferIndex) override;
    // The identity while the vertices are skinned in world space, else the node's transformation.
    void applyTransformation(video::IVideoDriver* driver, const core::matrix4& transformation) override;

    virtual void updateSkinTechnique(uint32_t bufferIndex) {}
    // Writes the buffer's deformed vertices into its output streams.
    virtual void skinBuffer(uint32_t bufferIndex) {}
    virtual bool isSoftwareSkinned() const { return false; }
    virtual void setAnimated(bool animated) {
        animated_ = animated;
        animationCountdown_ = kAnimationCountdownStart;
    }

    // While static, a new frame of the bones leaves the skinned pose as it is; switched off, the pose
    // follows the bones again.
    virtual void setStaticSkinning(bool on) { staticSkinning_ = on; }
    bool isStaticSkinning() const { return staticSkinning_; }

    bool isAnimated() const { return animated_ != 0; }
    int32_t getAnimationCountdown() const { return animationCountdown_; }
    // Whether the vertices are in world space.
    bool drawsSkinnedVertices() const {
        return animated_ || animationCountdown_ > 0 || (getPrepareMask() & 1u);
    }

protected:
    uint8_t animated_ = 1;
    int32_t animationCountdown_ = 0;
    bool staticSkinning_ = false;
};

} // namespace collada
} // namespace lumora
