/*
 * Builds a camera's projection, view and frustum and hands the two matrices to the video driver.
 * Setters for projection values only raise a stale bit, and the matrix is rebuilt at the next read
 * or view update. registerPart runs updateView and, for the active camera, queues the later
 * render. Position, target and up vector raise no such bit, so changes to them show only after the
 * next updateView.
 */
#include "lumora/scene/CameraSceneNode.h"

#include "lumora/io/IAttributes.h"
#include "lumora/scene/SceneManager.h"

#include <cmath>

namespace lumora {
namespace scene {

CCameraSceneNode::CCameraSceneNode(int32_t id, const core::vector3df& position, const core::vector3df& lookAt,
                                   bool infiniteFar)
    : ICameraSceneNode(id, position, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(1.0f, 1.0f, 1.0f)),
      target_(lookAt), infiniteFar_(infiniteFar) {}

// viewProjection_ and frustum_ still reflect the former projection until the next updateView.
void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool orthogonal) {
    projection_ = projection;
    orthogonal_ = orthogonal;
    state_ &= ~kProjectionStale;
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() {
    if (state_ & kProjectionStale) updateProjection();
    return projection_;
}

// Matters only for a perspective projection; the orthogonal branch of updateProjection uses zFar_
// regardless.
void CCameraSceneNode::setInfiniteFar(bool infiniteFar) {
    infiniteFar_ = infiniteFar;
    state_ |= kProjectionStale;
}

void CCameraSceneNode::setOrthogonal(bool orthogonal) {
    orthogonal_ = orthogonal;
    state_ |= kProjectionStale;
}

void CCameraSceneNode::updateProjection() {
    core::matrix4& m = projection_;
    const float n = zNear_;
    const float f = zFar_;
    // Only some elements are assigned below, so leftovers of the other projection kind, such as
    // m[15] = 1 from an orthogonal one, must be cleared first.
    for (float& element : m.M)
        element = 0.0f;
    if (orthogonal_) {
        // View depth -n maps to -1 and -f to 1. With magy_ 10 and aspect_ 1.5 the view spans 30 by
        // 20 units, so m[0] is 1/15 and m[5] is 1/10.
        m[0] = 2.0f / (2.0f * magy_ * aspect_);
        m[5] = 2.0f / (2.0f * magy_);
        m[10] = 2.0f / (n - f);
        m[14] = (n + f) / (n - f);
        m[15] = 1.0f;
    } else {
        // At the default 72 degrees and an aspect of 1.3333, m[5] is about 1.376 and m[0] about
        // 1.032. m[11] = -1 puts -z into w for the perspective divide.
        const double scale = 1.0 / std::tan(fovy_ / 2.0);
        m[5] = static_cast<float>(scale);
        m[0] = static_cast<float>(scale / aspect_);
        m[11] = -1.0f;
        if (infiniteFar_) {
            // The limit of the finite formulas below as f grows: -(n + f) / (f - n) tends to -1
            // and -2nf / (f - n) to -2n.
            m[10] = -1.0f;
            m[14] = -2.0f * n;
        } else {
            const float h = 1.0f / (f - n);
            m[10] = -(n + f) * h;
            m[14] = -2.0f * n * f * h;
        }
    }
    state_ &= ~kProjectionStale;
}

void CCameraSceneNode::updateView() {
    // viewProjection_ and the frustum are built from projection_, so a stale one has to be rebuilt
    // first.
    if (state_ & kProjectionStale) updateProjection();
    const core::vector3df position = getAbsolutePosition();
    core::vector3df direction = target_ - position;
    direction.normalize();
    core::vector3df up = upVector_;
    up.normalize();
    // A view along the up vector has no defined side; tilt the up vector.
    const float alignment = std::fabs(direction.dotProduct(up));
    // Changes the local copy, so upVector_ keeps its value. Looking straight down with up (0, 1,
    // 0) gives an alignment of 1 and a tilted up of (0.5, 1, 0).
    if (alignment >= 1.0f - 1e-6f && alignment <= 1.0f + 1e-6f) up.X += 0.5f;
    core::buildCameraLookAtMatrix(view_, position, target_, up);
    viewProjection_.multiply(projection_, view_);
    if (!view_.getInverse(inverseView_)) inverseView_ = view_;
    frustum_.cameraPosition = position;
    frustum_.setFromViewProjection(viewProjection_);
    matricesValid_ = true;
}

void CCameraSceneNode::render(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!driver) return;
    // A projection that went stale after updateView is rebuilt here, while the view is the one
    // that update left.
    driver->setTransform(video::ETS_PROJECTION, getProjectionMatrix());
    driver->setTransform(video::ETS_VIEW, view_);
}

bool CCameraSceneNode::registerPart(uint32_t part) {
    updateView();
    CSceneManager* manager = getSceneManager();
    if (manager && manager->getActiveCamera() == this) {
        const boost::intrusive_ptr<video::CMaterial> noMaterial;
        manager->getRegisterer()->registerNodeForRendering(this, part, noMaterial, nullptr, ERP_CAMERA,
                                                           nullptr, INodeRegisterer::kNodeLayer);
    }
    return true;
}

void CCameraSceneNode::remove() {
    const boost::intrusive_ptr<ISceneNode> self(this); // the manager may hold the last reference
    CSceneManager* manager = getSceneManager();
    if (manager && manager->getActiveCamera() == this) manager->setActiveCamera(nullptr);
    ISceneNode::remove();
}

void CCameraSceneNode::onSceneManagerChanged() {
    // Another manager may bring another driver; this replaces an aspect set earlier through
    // setAspect.
    takeAspectFromRenderTarget();
}

void CCameraSceneNode::takeAspectFromRenderTarget() {
    CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (driver) {
        const core::dimension2d<int32_t>& size = driver->getCurrentRenderTargetSize();
        // The casts come before the division, as integer division would turn 1280 by 720 into 1
        // instead of 1.7778.
        aspect_ = static_cast<float>(size.Width) / static_cast<float>(size.Height);
    } else {
        aspect_ = 1.3333334f;
    }
    state_ |= kProjectionStale;
}

bool CCameraSceneNode::onEvent(twf::CoreEvent& event) {
    if (!eventForwarding_) return false;
    for (const auto& animator : getAnimators()) {
        if (animator->isEventReceiverEnabled() && animator->onEvent(event)) return true;
    }
    return false;
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out,
                                           io::SAttributeReadWriteOptions* options) const {
    ISceneNode::serializeAttributes(out, options);
    if (!out) return;
    // magy_, infiniteFar_ and orthogonal_ are not written here, nor does deserializeAttributes
    // read them.
    out->addVector3d("Target", target_, false);
    out->addVector3d("UpVector", upVector_, false);
    out->addFloat("Fovy", fovy_, false);
    out->addFloat("Aspect", aspect_, false);
    out->addFloat("ZNear", zNear_, false);
    out->addFloat("ZFar", zFar_, false);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
    ISceneNode::deserializeAttributes(in, options);
    if (!in) return;
    target_ = in->getAttributeAsVector3d("Target");
    upVector_ = in->getAttributeAsVector3d("UpVector");
    fovy_ = in->getAttributeAsFloat("Fovy");
    // The stored aspect belonged to another screen.
    takeAspectFromRenderTarget();
    zNear_ = in->getAttributeAsFloat("ZNear");
    zFar_ = in->getAttributeAsFloat("ZFar");
    // The direct writes above bypass setProjectionValue, so the flag is raised explicitly.
    state_ |= kProjectionStale;
}

} // namespace scene
} // namespace lumora
