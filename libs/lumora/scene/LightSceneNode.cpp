/*
 * Ties a reference-counted light to a scene node by letting the light read the node's absolute
 * transformation. The node registers itself for the light pass, and rendering it hands the light
 * to the driver. Box and culling mode are derived from the light data and refreshed when a box
 * query finds another light type.
 */
#include "lumora/scene/LightSceneNode.h"

#include "lumora/io/IAttributes.h"
#include "lumora/math/MathUtil.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {

CLightSceneNode::CLightSceneNode()
    : ISceneNode(0, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      light_(new video::CLight(&getAbsoluteTransformation())), cachedType_(light_->Type) {
    recalculateBoundingBox();
}

// Leaves the box and culling mode to clone, which copies them from the source node.
CLightSceneNode::CLightSceneNode(video::CLight& source)
    : ISceneNode(0, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      light_(new video::CLight(source, &getAbsoluteTransformation())), cachedType_(light_->Type) {}

// light_ is released only after this body, so the node itself accounts for one reference. A higher
// count means another holder, whose light would otherwise point at a destroyed matrix.
CLightSceneNode::~CLightSceneNode() {
    // Whoever still holds the light data keeps the node's last transformation.
    if (light_->getReferenceCount() > 1 && light_->isTransformationLent()) light_->ownTransformation();
}

// Replaces the culling mode too, including one set through setAutomaticCulling. With a radius of
// LARGEST_FLOAT, culling is turned off and the box keeps its previous value.
void CLightSceneNode::recalculateBoundingBox() const {
    const uint32_t type = light_->Type;
    if (type == video::ELK_DIRECTIONAL) {
        box_ = core::aabbox3df(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        cullingMode_ = EAC_OFF;
    } else if (type == video::ELK_POINT || type == video::ELK_SPOT) {
        if (light_->Radius == core::LARGEST_FLOAT) {
            cullingMode_ = EAC_OFF;
        } else {
            const float h = light_->Radius * light_->Radius * 0.5f;
            box_ = core::aabbox3df(-h, -h, -h, h, h, h);
            cullingMode_ = EAC_BOX;
        }
    }
    cachedType_ = type;
}

const core::aabbox3df& CLightSceneNode::getBoundingBox() const {
    if (cachedType_ != light_->Type) recalculateBoundingBox();
    return box_;
}

void CLightSceneNode::render(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    if (video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr)
        driver->addDynamicLight(light_.get());
}

bool CLightSceneNode::registerPart(uint32_t part) {
    const boost::intrusive_ptr<video::CMaterial> noMaterial;
    // The node must belong to a scene manager by now. It registers without a material, under the
    // light pass.
    getSceneManager()->getRegisterer()->registerNodeForRendering(this, part, noMaterial, nullptr, ERP_LIGHT,
                                                                 nullptr, INodeRegisterer::kNodeLayer);
    return true;
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out,
                                          io::SAttributeReadWriteOptions* options) const {
    ISceneNode::serializeAttributes(out, options);
    if (!out) return;
    out->pushContext("Light");
    light_->serializeAttributes(out);
    out->popContext();
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
    ISceneNode::deserializeAttributes(in, options);
    if (!in) return;
    in->pushContext("Light");
    // This may change the light type; the next box query notices that through cachedType_.
    light_->deserializeAttributes(in);
    in->popContext();
}

boost::intrusive_ptr<ISceneNode> CLightSceneNode::clone() {
    // The copied light is bound to the new node's transformation, not to this one's. Copying
    // cachedType_ along with the box keeps a pending recomputation pending in the copy.
    boost::intrusive_ptr<CLightSceneNode> copy(new CLightSceneNode(*light_));
    copy->cachedType_ = cachedType_;
    copy->box_ = box_;
    copy->cullingMode_ = cullingMode_;
    copy->cloneMembers(this);
    return copy;
}

} // namespace scene
} // namespace lumora
