/*
 * Keeps a render target's size and viewport consistent, and for screens also the window within a
 * surface that can turn or change size. Viewports pass through clampToTarget before they are
 * stored, and reach the driver only while their target is current. Turning and resizing both
 * follow one order: take the old geometry, store the new size, then set the viewport, because
 * clamping uses the size stored at that moment.
 */
#include "lumora/video/RenderTarget.h"

#include "lumora/video/IVideoDriver.h"

#include <algorithm>

namespace lumora {
namespace video {

core::recti clampToTarget(const core::recti& rect, const core::dimension2d<int32_t>& size) {
    core::recti clamped = rect;
    clamped.LowerRightCorner.X = std::min(clamped.LowerRightCorner.X, size.Width);
    clamped.LowerRightCorner.Y = std::min(clamped.LowerRightCorner.Y, size.Height);
    clamped.UpperLeftCorner.X = std::max(clamped.UpperLeftCorner.X, 0);
    clamped.UpperLeftCorner.Y = std::max(clamped.UpperLeftCorner.Y, 0);
    // The upper left corner is limited last, against the already cut lower right one, so a
    // rectangle beyond the far edge becomes empty instead of inverted: X from 120 to 150 on a
    // width of 100 gives 100 to 100.
    clamped.UpperLeftCorner.Y = std::min(clamped.UpperLeftCorner.Y, clamped.LowerRightCorner.Y);
    clamped.UpperLeftCorner.X = std::min(clamped.UpperLeftCorner.X, clamped.LowerRightCorner.X);
    return clamped;
}

IRenderTarget::IRenderTarget(IVideoDriver* driver, const core::dimension2d<int32_t>& size)
    : driver_(driver), size_(size), viewport_(0, 0, size.Width, size.Height) {}

void IRenderTarget::setViewport(const core::recti& viewport) {
    const core::recti clamped = clampToTarget(viewport, size_);
    viewport_ = clamped;
    if (driver_ && driver_->getCurrentRenderTarget() == this) driver_->setViewportImpl(clamped);
}

SScreenWindow IScreenRenderTarget::getWindow() const {
    SScreenWindow window;
    window.Width = getSize().Width;
    window.Height = getSize().Height;
    window.OriginX = originX_;
    window.OriginY = originY_;
    window.ExtraWidth = extraWidth_;
    window.ExtraHeight = extraHeight_;
    window.Orientation = orientation_;
    return window;
}

void IScreenRenderTarget::setWindow(const SScreenWindow& window) {
    // Only the size and window fields change here; the viewport still belongs to the old size
    // until the caller sets it.
    setSize(core::dimension2d<int32_t>(window.Width, window.Height));
    originX_ = window.OriginX;
    originY_ = window.OriginY;
    extraWidth_ = window.ExtraWidth;
    extraHeight_ = window.ExtraHeight;
    orientation_ = window.Orientation;
}

void IScreenRenderTarget::setOrientation(int32_t orientation) {
    const SScreenWindow old = getWindow();
    // Taken in surface coordinates while the old window still applies, since setWindow below
    // replaces what this conversion needs.
    const core::recti physicalViewport = video::toPhysical(old, getViewport());
    const core::recti window(old.OriginX, old.OriginY, old.OriginX + old.Width, old.OriginY + old.Height);
    // The whole surface as the target, to carry the window across the turn.
    SScreenWindow surface;
    surface.Width = old.getSurfaceWidth();
    surface.Height = old.getSurfaceHeight();
    surface.Orientation = old.Orientation;
    const core::recti physicalWindow = video::toPhysical(surface, window);
    // Only a change between even and odd orientation exchanges the sides; a half turn keeps them.
    if ((orientation & 1) != (old.Orientation & 1)) std::swap(surface.Width, surface.Height);
    surface.Orientation = orientation;
    // An 800 by 480 surface turned from 0 to 1 becomes 480 by 800, and a window from (100, 50) to
    // (700, 450) becomes (30, 100) to (430, 700).
    core::recti turned = video::toLogical(surface, physicalWindow);
    core::vector2di& low = turned.UpperLeftCorner;
    core::vector2di& high = turned.LowerRightCorner;
    high.X = std::min(high.X, surface.Width);
    low.X = std::max(0, std::min(low.X, high.X));
    high.Y = std::min(high.Y, surface.Height);
    low.Y = std::max(0, std::min(low.Y, high.Y));
    SScreenWindow next;
    next.OriginX = low.X;
    next.OriginY = low.Y;
    next.Width = high.X - low.X;
    next.Height = high.Y - low.Y;
    next.ExtraWidth = surface.Width - next.Width;
    next.ExtraHeight = surface.Height - next.Height;
    next.Orientation = orientation;
    setWindow(next);
    setViewport(video::toLogical(next, physicalViewport));
}

void IScreenRenderTarget::resize(const core::dimension2d<int32_t>& surface) {
    const core::dimension2d<int32_t> oldSize = getSize();
    const core::recti oldViewport = getViewport();
    if (extraWidth_ != 0 || extraHeight_ != 0) {
        const int32_t farX = std::min(originX_ + oldSize.Width, surface.Width);
        const int32_t farY = std::min(originY_ + oldSize.Height, surface.Height);
        originX_ = std::max(0, std::min(originX_, farX));
        originY_ = std::max(0, std::min(originY_, farY));
        // Chosen so that the width computed below is farX minus the origin: origin 100 and width
        // 600 on a surface cut to 640 give farX 640, extra 100 and width 540.
        extraWidth_ = surface.Width - farX + originX_;
        extraHeight_ = surface.Height - farY + originY_;
    }
    const core::dimension2d<int32_t> size(surface.Width - extraWidth_, surface.Height - extraHeight_);
    setSize(size);
    // Compared with the size from before the change; any other viewport is set again so that it is
    // clamped to the new size.
    if (oldViewport.getWidth() == oldSize.Width && oldViewport.getHeight() == oldSize.Height)
        setViewport(core::recti(0, 0, size.Width, size.Height));
    else
        setViewport(oldViewport);
}

} // namespace video
} // namespace lumora
