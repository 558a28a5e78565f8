#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Color.h"
#include "lumora/scene/CameraSceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

// An extra view of the scene (a mirror, a picture in picture) drawn with the view pass: the scene
// manager draws the view-pass list once per pass of the view, through the view's camera.
class IRenderView : public IReferenceCounted {
public:
    virtual int32_t getPassCount() = 0;
    virtual void selectPass(int32_t index) = 0;
    virtual void begin(video::IVideoDriver* driver) = 0;
    virtual void beginPass(video::IVideoDriver* driver) = 0;
    virtual void endPass(video::IVideoDriver* driver) = 0;

    const boost::intrusive_ptr<CCameraSceneNode>& getCamera() const { return camera_; }
    void setCamera(const boost::intrusive_ptr<CCameraSceneNode>& camera) { camera_ = camera; }
    const video::SColor& getClearColor() const { return clearColor_; }
    void setClearColor(const video::SColor& color) { clearColor_ = color; }

private:
    boost::intrusive_ptr<CCameraSceneNode> camera_;
    video::SColor clearColor_;
};

} // namespace scene
} // namespace lumora
