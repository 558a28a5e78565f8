#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Line3d.h"
#include "lumora/math/Triangle3d.h"
#include "lumora/math/Vector2d.h"
#include "lumora/scene/ITriangleSelector.h"
#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace lumora {
namespace scene {

class CCameraSceneNode;
class CSceneManager;
class ISceneNode;

// The geometric questions asked of a scene: rays and moving ellipsoids against triangle selectors,
// screen positions to rays and back, and picking nodes by their boxes. A null camera means the scene
// manager's active camera.
class CSceneCollider : public IReferenceCounted {
public:
    CSceneCollider(CSceneManager* manager, const boost::intrusive_ptr<video::IVideoDriver>& driver);

    // The nearest point where the segment meets a triangle of the selector.
    virtual bool findRayCollision(const core::line3df& ray, ITriangleSelector* selector,
                                  core::vector3df& outPoint, core::triangle3df& outTriangle);
    // Where an ellipsoid moving by velocity, then by gravity, comes to rest, sliding along what it
    // meets. The falling flag says whether the gravity step met nothing.
    virtual core::vector3df slideEllipsoid(ITriangleSelector* selector, const core::vector3df& position,
                                           const core::vector3df& radius, const core::vector3df& velocity,
                                           core::triangle3df& outTriangle, bool& outFalling,
                                           float slidingSpeed, const core::vector3df& gravity);
    // From the camera through a screen position to the far plane; a zero line without a camera.
    virtual core::line3df getScreenRay(const core::vector2di& position, CCameraSceneNode* camera);
    // (-10000, -10000) behind the camera, (-1000, -1000) without a camera or driver.
    virtual core::vector2di projectToScreen(const core::vector3df& point, CCameraSceneNode* camera);
    virtual boost::intrusive_ptr<ISceneNode> pickNodeAtScreenPosition(const core::vector2di& position,
                                                                      int32_t idMask, bool skipDebug);
    // The node below start (the root when null) whose local box the segment enters, the one with the
    // nearest far corner winning; start itself is never answered.
    virtual boost::intrusive_ptr<ISceneNode> pickNodeOnRay(const core::line3df& ray, int32_t idMask,
                                                           bool skipDebug, ISceneNode* start);
    virtual boost::intrusive_ptr<ISceneNode> pickNodeInCameraView(CCameraSceneNode* camera, int32_t idMask,
                                                                  bool skipDebug);

private:
    CCameraSceneNode* cameraOrActive(CCameraSceneNode* camera) const;

    CSceneManager* manager_;
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    std::vector<core::triangle3df> triangles_;
};

} // namespace scene
} // namespace lumora
