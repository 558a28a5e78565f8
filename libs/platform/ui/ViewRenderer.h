#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

class View;

// Draws a tree of views over the bound framebuffer with OpenGL ES 2, as the screen shows them (the
// views' presentation geometry and opacity): each shown view's background colour and an image view's picture,
// turned and placed in the root's points, which span the framebuffer. Draws in the context that was
// current at its first draw; its GL objects go with that context.
class ViewRenderer {
public:
    ViewRenderer() = default;
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    void draw(const View& root, int framebufferWidth, int framebufferHeight);

private:
    struct Affine {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0; // x' = a x + c y + tx, y' = b x + d y + ty
    };
    struct Texture {
        uint32_t name = 0;
        const uint8_t* pixels = nullptr;
        bool used = false;
    };

    bool prepare();
    // The opacity is the product of the view's and its superviews' alphas.
    void drawView(const View& view, const Affine& toRoot, float rootWidth, float rootHeight, float opacity);
    uint32_t textureOf(const View& view);

    uint32_t program_ = 0;
    int position_ = -1, texCoord_ = -1, colour_ = -1, textured_ = -1, opacity_ = -1;
    std::map<const View*, Texture> textures_;
};

} // namespace platform
