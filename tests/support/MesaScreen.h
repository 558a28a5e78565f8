#pragma once

#include "lumora/video/Image.h"
#include "platform/display/Display.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

// A headless OpenGL ES 2.0 context whose bound framebuffer stands in for the screen: RGBA8 colour with
// depth and stencil, read back a pixel at a time, bottom row first.
class MesaScreen {
public:
    struct Pixel {
        uint8_t r, g, b;
        bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
    };

    MesaScreen(int32_t width, int32_t height);
    ~MesaScreen();
    MesaScreen(const MesaScreen&) = delete;
    MesaScreen& operator=(const MesaScreen&) = delete;

    // Whether the context is current with a complete framebuffer.
    bool ready() const { return ready_; }
    // Bottom row first, as GL reads them.
    std::vector<Pixel> readPixels() const;
    Pixel at(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const {
        return pixels[size_t(y * width_ + x)];
    }

private:
    int32_t width_;
    int32_t height_;
    std::unique_ptr<platform::Display> display_;
    platform::GlContext* context_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    bool ready_ = false;
};

// Whether each channel of the pixel is within the tolerance of the expected one; the failure shows the
// pixel.
::testing::AssertionResult near(const MesaScreen::Pixel& actual, const MesaScreen::Pixel& expected,
                                int tolerance);

// The pixels of an R8G8B8 image such as a driver's screenshot, top row first.
std::vector<MesaScreen::Pixel> imagePixels(const lumora::video::CImage& image);

} // namespace testsupport
