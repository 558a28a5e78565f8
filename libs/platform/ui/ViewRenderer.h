#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class View;

class Label;

// Draws a tree of views over the bound framebuffer with OpenGL ES 2, as the screen shows them (the
// views' presentation geometry and opacity): each shown view's background colour, an image view's
// picture and a label's text in the system font, turned and placed in the root's points, which span
// the framebuffer. Draws in the context that was current at its first draw; its GL objects go with
// that context. The GL state it changes is as it found it when it returns, so that whoever draws
// next (the engine, with its own record of that state) finds what it left.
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
        const uint8_t* pixels = nullptr; // an image's, or null for a label's
        std::string text;                // what a label's texture shows
        bool used = false;
    };

    bool prepare();
    // The opacity is the product of the view's and its superviews' alphas.
    void drawView(const View& view, const Affine& toRoot, float opacity);
    void drawTexture(uint32_t name);
    uint32_t textureOf(const View& view);
    // The label's text as it shows in its bounds, at the framebuffer's pixels; 0 for none.
    uint32_t textTextureOf(const Label& label);
    Texture& texture(const View& view, bool& made);

    uint32_t program_ = 0;
    int position_ = -1, texCoord_ = -1, colour_ = -1, textured_ = -1, opacity_ = -1;
    std::map<const View*, Texture> textures_;
    float rootWidth_ = 0, rootHeight_ = 0;
    float pixelsPerPoint_ = 1;
};

} // namespace platform
