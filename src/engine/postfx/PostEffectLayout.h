#pragma once

#include "lumora/math/Rect.h"
#include "lumora/math/Vector2d.h"

#include <array>
#include <cstdint>

// Where the post effects capture the scene and how the full-screen quad shows it: a square R5G6B5
// texture of 512 or 1024 pixels, the capture viewport inside it and the quad's texture coordinates.
struct PostEffectLayout {
    // One corner of the quad: screen position, then texture coordinates (20 bytes).
    struct QuadVertex {
        float x, y, z;
        float u, v;
    };
    static constexpr int32_t kSmallTexture = 512;
    static constexpr int32_t kLargeTexture = 1024;

    // The texture is sized from both sides of the screen; a screen larger than the texture is
    // captured scaled down to fit it (keeping its shape), so the quad still shows the whole scene.
    static PostEffectLayout ForScreen(int32_t width, int32_t height);

    int32_t textureSize = kSmallTexture;
    lumora::core::recti quad;     // the screen rectangle the quad covers
    lumora::core::recti capture;  // the texture area the quad shows
    lumora::core::recti viewport; // the render target's viewport while capturing (= capture)
    lumora::core::vector2df uv0;  // texture coordinates of the capture's corners
    lumora::core::vector2df uv1;
    // The middle of the captured area, for the radial blur.
    lumora::core::vector2df Centre() const { return (uv0 + uv1) * 0.5f; }
    // The quad as a triangle strip: (x1, y1), (x1, y0), (x0, y1), (x0, y0).
    std::array<QuadVertex, 4> QuadVertices() const;
};

static_assert(sizeof(PostEffectLayout::QuadVertex) == 20, "the quad's vertex stride is 20 bytes");
