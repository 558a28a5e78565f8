/*
 * Converts rectangles between a window's logical coordinates and those of the physical surface,
 * which may be turned in quarter steps. toPhysical adds the window's origin and then turns each
 * corner; toLogical undoes this in reverse order, so the two are inverses for the same window.
 * Both put the corners back in order at the end, and neither clamps.
 */
#include "lumora/video/ScreenOrientation.h"

#include <algorithm>

namespace lumora {
namespace video {
namespace {

enum EOrientation : int32_t { EO_NONE = 0, EO_QUARTER = 1, EO_HALF = 2, EO_THREE_QUARTERS = 3 };

// The origin is not looked at: an unturned window without extra size counts as covering the
// surface, and rectangles pass unchanged.
bool isIdentity(const SScreenWindow& window) {
    return window.Orientation == EO_NONE && window.ExtraWidth == 0 && window.ExtraHeight == 0;
}

// The turns exchange corners: put the smaller one first again.
core::recti ordered(const core::vector2di& a, const core::vector2di& b) {
    return core::recti(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

} // namespace

core::recti toPhysical(const SScreenWindow& window, const core::recti& logical) {
    if (isIdentity(window)) return logical;
    // Surface size as seen in the logical orientation, before the turn.
    const int32_t tw = window.getSurfaceWidth();
    const int32_t th = window.getSurfaceHeight();
    const auto turn = [&](const core::vector2di& corner) {
        const int32_t sx = corner.X + window.OriginX;
        const int32_t sy = corner.Y + window.OriginY;
        switch (window.Orientation) {
        case EO_QUARTER:
            // With tw 480, the surface point (30, 100) lands on (100, 450).
            return core::vector2di(sy, tw - sx);
        case EO_HALF:
            return core::vector2di(tw - sx, th - sy);
        case EO_THREE_QUARTERS:
            return core::vector2di(th - sy, sx);
        // Any other orientation value only shifts by the origin.
        default:
            return core::vector2di(sx, sy);
        }
    };
    return ordered(turn(logical.UpperLeftCorner), turn(logical.LowerRightCorner));
}

core::recti toLogical(const SScreenWindow& window, const core::recti& physical) {
    if (isIdentity(window)) return physical;
    const int32_t tw = window.getSurfaceWidth();
    const int32_t th = window.getSurfaceHeight();
    const auto unturn = [&](const core::vector2di& corner) {
        core::vector2di surface(corner.X, corner.Y);
        switch (window.Orientation) {
        case EO_QUARTER:
            // Takes (100, 450) back to (30, 100) when tw is 480.
            surface = core::vector2di(tw - corner.Y, corner.X);
            break;
        case EO_HALF:
            surface = core::vector2di(tw - corner.X, th - corner.Y);
            break;
        case EO_THREE_QUARTERS:
            surface = core::vector2di(corner.Y, th - corner.X);
            break;
        default:
            break;
        }
        return core::vector2di(surface.X - window.OriginX, surface.Y - window.OriginY);
    };
    return ordered(unturn(physical.UpperLeftCorner), unturn(physical.LowerRightCorner));
}

} // namespace video
} // namespace lumora
