/*
 * Opens a headless GL context with an offscreen framebuffer and turns its contents, or an image's,
 * into lists of RGB pixels that near() can compare. The constructor leaves the framebuffer bound,
 * so later drawing lands in it unless another is bound. Check ready() before drawing, as setup
 * stops quietly at the first failure.
 */
#include "support/MesaScreen.h"

#include <GLES3/gl3.h>

#include <cstdlib>

namespace testsupport {

MesaScreen::MesaScreen(int32_t width, int32_t height) : width_(width), height_(height) {
    display_ = platform::createHeadlessDisplay(width, height);
    if (!display_) return;
    context_ = display_->createContext(platform::GlApi::ES2, nullptr);
    if (!context_ || !display_->makeCurrent(context_)) return;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(2, renderbuffers_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

MesaScreen::~MesaScreen() {
    // Without a context no GL object was made. Otherwise the objects go first, while their context
    // still exists.
    if (!context_) return;
    glDeleteRenderbuffers(2, renderbuffers_);
    glDeleteFramebuffers(1, &framebuffer_);
    display_->destroyContext(context_);
}

std::vector<MesaScreen::Pixel> MesaScreen::readPixels() const {
    std::vector<uint8_t> rgba(size_t(width_ * height_ * 4));
    // Bound again in case drawing left another framebuffer bound; it stays bound afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Four-byte pixels keep each row a multiple of four bytes, so GL's default pack alignment adds
    // no padding and the buffer size is exact.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<Pixel> pixels;
    for (size_t i = 0; i < rgba.size(); i += 4)
        pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
    return pixels;
}

::testing::AssertionResult near(const MesaScreen::Pixel& actual, const MesaScreen::Pixel& expected,
                                int tolerance) {
    // The channels widen to int before subtracting, so differences can be negative. The limit is
    // inclusive: 250 against 255 passes with tolerance 5 and fails with 4.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ")";
}

std::vector<MesaScreen::Pixel> imagePixels(const lumora::video::CImage& image) {
    constexpr uint32_t kBytesPerPixel = 3;
    std::vector<MesaScreen::Pixel> pixels;
    const lumora::core::dimension2d<uint32_t>& size = image.getSize();
    for (uint32_t row = 0; row < size.Height; ++row)
        for (uint32_t column = 0; column < size.Width; ++column) {
            // Rows are stepped by pitch, which may exceed the width times three: with a pitch of
            // 16, column 2 of row 1 starts at byte 22.
            const uint8_t* p = image.getData() + row * image.getPitch() + column * kBytesPerPixel;
            pixels.push_back({p[0], p[1], p[2]});
        }
    return pixels;
}

} // namespace testsupport
