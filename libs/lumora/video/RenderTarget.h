#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/math/Rect.h"
#include "lumora/video/ScreenOrientation.h"

#include <cstdint>

namespace lumora {
namespace video {

class IVideoDriver;

// Multisampling of a render target: 0 none, 1 two samples, 2 and 3 four samples.
using E_ANTIALIASING_SETTING = uint8_t;

// The rectangle cut to a target of the size (corners kept in order).
core::recti clampToTarget(const core::recti& rect, const core::dimension2d<int32_t>& size);

// Where a driver draws: a screen or an off-screen target, with its size and the viewport within it.
class IRenderTarget : public virtual IReferenceCounted {
public:
    IRenderTarget(IVideoDriver* driver, const core::dimension2d<int32_t>& size);

    IVideoDriver* getDriver() const { return driver_; }
    const core::dimension2d<int32_t>& getSize() const { return size_; }
    const core::recti& getViewport() const { return viewport_; }

    // Stores the viewport clamped into the target; the driver applies it when this target is current.
    virtual void setViewport(const core::recti& viewport);
    virtual void bind() = 0;
    virtual void unbind() = 0;

protected:
    void setSize(const core::dimension2d<int32_t>& size) { size_ = size; }

private:
    IVideoDriver* driver_;
    core::dimension2d<int32_t> size_;
    core::recti viewport_;
};

// The target of a screen: it shows a window within its surface, and the surface may be turned against
// what the user sees (the display orientation). Callers work in logical coordinates.
class IScreenRenderTarget : public IRenderTarget {
public:
    IScreenRenderTarget(IVideoDriver* driver, const core::dimension2d<int32_t>& size)
        : IRenderTarget(driver, size) {}

    // The window with the target's size as its width and height.
    SScreenWindow getWindow() const;
    core::recti toPhysical(const core::recti& logical) const {
        return video::toPhysical(getWindow(), logical);
    }
    core::recti toLogical(const core::recti& physical) const {
        return video::toLogical(getWindow(), physical);
    }

    // Turns the surface, keeping the window and the viewport where they are on it.
    virtual void setOrientation(int32_t orientation);
    // The surface is now of the size (already turned with the orientation); a window keeps its origin
    // and far edges within it, and a whole-target viewport grows or shrinks with the target.
    void resize(const core::dimension2d<int32_t>& surface);

private:
    void setWindow(const SScreenWindow& window);

    int32_t originX_ = 0;
    int32_t originY_ = 0;
    int32_t extraWidth_ = 0;
    int32_t extraHeight_ = 0;
    int32_t orientation_ = 0;
};

} // namespace video
} // namespace lumora
