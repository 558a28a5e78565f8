#pragma once

#include "lumora/scene/ISceneNode.h"
#include "lumora/video/Light.h"

namespace lumora {
namespace scene {

// Places a dynamic light in the scene: the node lends its light data its absolute transformation, so
// the light moves with the node. It keeps its culling mode in a field of its own, and its box follows
// the light type and radius.
class CLightSceneNode : public ISceneNode {
public:
    CLightSceneNode();
    ~CLightSceneNode() override;

    // Adds the light to the driver's dynamic lights of the frame.
    void render(uint32_t part) override;
    bool registerPart(uint32_t part) override;
    // Recomputed when the light type changed since the last time.
    const core::aabbox3df& getBoundingBox() const override;
    void enumerateParts(SCullingProcess& process) override { process(this, 0); }
    void setAutomaticCulling(uint32_t part, uint32_t mode) override { cullingMode_ = mode; }
    uint32_t getAutomaticCulling(uint32_t part) const override { return cullingMode_; }
    uint32_t getType() const override { return ESNT_LIGHT; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    boost::intrusive_ptr<ISceneNode> clone() override;

    video::CLight& getLightData() const { return *light_; }
    const boost::intrusive_ptr<video::CLight>& getLightDataReference() const { return light_; }

private:
    explicit CLightSceneNode(video::CLight& source);
    void recalculateBoundingBox() const;

    boost::intrusive_ptr<video::CLight> light_;
    // The box and mode follow the light type lazily, from the const box query.
    mutable uint32_t cachedType_;
    mutable core::aabbox3df box_;
    mutable uint32_t cullingMode_ = EAC_OFF;
};

} // namespace scene
} // namespace lumora
