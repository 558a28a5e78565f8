/*
 * Works out from the screen size how large the capture texture is, which part of it the scene
 * fills and which texture coordinates map that part back onto the whole screen.
 */
#include "engine/postfx/PostEffectLayout.h"

#include <algorithm>

PostEffectLayout PostEffectLayout::ForScreen(int32_t width, int32_t height) {
    PostEffectLayout layout;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int32_t longer = std::max(width, height);
    layout.textureSize = longer <= kSmallTexture ? kSmallTexture : kLargeTexture;
    int32_t captureWidth = width;
    int32_t captureHeight = height;
    if (longer > kLargeTexture) {
        // Both sides shrink by the same ratio: 2048 x 1536 is captured as 1024 x 768. The product
        // is taken in 64 bits so that a large side cannot overflow.
        captureWidth = int32_t(int64_t(width) * kLargeTexture / longer);
        captureHeight = int32_t(int64_t(height) * kLargeTexture / longer);
    }
    layout.quad = lumora::core::recti(0, 0, width, height);
    layout.capture = lumora::core::recti(0, 0, captureWidth, captureHeight);
    layout.viewport = layout.capture;
    const float size = float(layout.textureSize);
    layout.uv0 = lumora::core::vector2df(0.0f, 0.0f);
    // The capture may fill just part of the square: 480 x 320 in a 512 texture ends at (0.9375,
    // 0.625).
    layout.uv1 = lumora::core::vector2df(float(captureWidth) / size, float(captureHeight) / size);
    return layout;
}

std::array<PostEffectLayout::QuadVertex, 4> PostEffectLayout::QuadVertices() const {
    const float x0 = float(quad.UpperLeftCorner.X);
    const float y0 = float(quad.UpperLeftCorner.Y);
    const float x1 = float(quad.LowerRightCorner.X);
    const float y1 = float(quad.LowerRightCorner.Y);
    return {{{x1, y1, 0.0f, uv1.X, uv1.Y},
             {x1, y0, 0.0f, uv1.X, uv0.Y},
             {x0, y1, 0.0f, uv0.X, uv1.Y},
             {x0, y0, 0.0f, uv0.X, uv0.Y}}};
}
