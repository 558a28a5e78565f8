#pragma once

#include "lumora/math/Rect.h"

#include <cstdint>

namespace lumora {
namespace video {

// The window a screen target shows within its surface, and how the surface is turned. Callers work in
// logical coordinates (the window as the user sees it); the graphics API in physical ones (the
// surface as the hardware holds it). The surface is (Width + ExtraWidth) by (Height + ExtraHeight).
struct SScreenWindow {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;
    int32_t ExtraWidth = 0;
    int32_t ExtraHeight = 0;
    int32_t Orientation = 0; // 0 none, 1-3 the screen turned by one to three quarter turns

    int32_t getSurfaceWidth() const { return Width + ExtraWidth; }
    int32_t getSurfaceHeight() const { return Height + ExtraHeight; }
};

// Logical to physical and back; both keep the first corner the smaller one.
core::recti toPhysical(const SScreenWindow& window, const core::recti& logical);
core::recti toLogical(const SScreenWindow& window, const core::recti& physical);

} // namespace video
} // namespace lumora
