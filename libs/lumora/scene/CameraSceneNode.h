#pragma once

#include "lumora/scene/ICameraSceneNode.h"
#include "lumora/scene/SViewFrustum.h"

namespace lumora {
namespace scene {

// A camera with its view and projection matrices and the view frustum derived from them. When the
// culler reaches the active camera, it brings its matrices up to date and enters the camera pass;
// drawing that pass hands the matrices to the driver. Angles are radians; Fovy is the full vertical
// field of view.
class CCameraSceneNode : public ICameraSceneNode {
public:
    CCameraSceneNode(int32_t id, const core::vector3df& position, const core::vector3df& lookAt,
                     bool infiniteFar);

    void render(uint32_t part) override;
    // Updates the view; registers the camera only when it is the scene's active camera.
    bool registerPart(uint32_t part) override;
    const core::aabbox3df& getBoundingBox() const override { return frustum_.boundingBox; }
    // The active camera leaves its scene manager before it leaves its parent.
    void remove() override;
    uint32_t getType() const override { return ESNT_CAMERA; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    // Cameras are not cloned.
    boost::intrusive_ptr<ISceneNode> clone() override { return nullptr; }
    void onSceneManagerChanged() override;

    // A projection given here counts as up to date until a projection setting changes.
    void setProjectionMatrix(const core::matrix4& projection, bool orthogonal);
    const core::matrix4& getProjectionMatrix();
    const core::matrix4& getViewMatrix() const { return view_; }
    const core::matrix4& getViewProjectionMatrix() const { return viewProjection_; }
    const core::matrix4& getInverseViewMatrix() const { return inverseView_; }

    virtual void setTarget(const core::vector3df& target) { target_ = target; }
    virtual const core::vector3df& getTarget() const { return target_; }
    virtual boost::intrusive_ptr<ISceneNode> getTargetNode() const { return nullptr; }
    void setUpVector(const core::vector3df& up) { upVector_ = up; }
    const core::vector3df& getUpVector() const { return upVector_; }

    float getZNear() const { return zNear_; }
    float getZFar() const { return zFar_; }
    float getAspect() const { return aspect_; }
    float getFovy() const { return fovy_; }
    float getMagy() const { return magy_; }
    bool isInfiniteFar() const { return infiniteFar_; }
    void setZNear(float zNear) { setProjectionValue(zNear_, zNear); }
    void setZFar(float zFar) { setProjectionValue(zFar_, zFar); }
    void setAspect(float aspect) { setProjectionValue(aspect_, aspect); }
    void setFovy(float fovy) { setProjectionValue(fovy_, fovy); }
    // The half height of an orthogonal view.
    void setMagy(float magy) { setProjectionValue(magy_, magy); }
    void setInfiniteFar(bool infiniteFar);
    void setOrthogonal(bool orthogonal);

    // The frustum as of the last view update.
    const SViewFrustum& getFrustum() const { return frustum_; }
    bool areMatricesValid() const { return matricesValid_; }

    void setEventForwarding(bool forwarding) { eventForwarding_ = forwarding; }
    bool isEventForwarding() const { return eventForwarding_; }
    // Offers the event to the animators that receive events, in order, until one takes it.
    bool onEvent(twf::CoreEvent& event) override;

    void updateProjection();
    // Rebuilds the view, the derived matrices and the frustum from the absolute position.
    void updateView();

private:
    static constexpr uint16_t kProjectionStale = 2;

    void setProjectionValue(float& field, float value) {
        field = value;
        state_ |= kProjectionStale;
    }
    void takeAspectFromRenderTarget();

    core::vector3df target_;
    core::vector3df upVector_{0.0f, 1.0f, 0.0f};
    float magy_ = 1.0f;
    float fovy_ = 1.2566371f; // 72 degrees
    float aspect_ = 1.3333334f;
    float zNear_ = 1.0f;
    float zFar_ = 3000.0f;
    bool infiniteFar_;
    bool eventForwarding_ = true;
    SViewFrustum frustum_;
    core::matrix4 view_;
    core::matrix4 projection_;
    core::matrix4 viewProjection_;
    core::matrix4 inverseView_;
    uint16_t state_ = kProjectionStale;
    bool matricesValid_ = false;
};

} // namespace scene
} // namespace lumora
