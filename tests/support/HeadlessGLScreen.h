#pragma once

#include "platform/display/Display.h"

#include <GLES2/gl2.h>

#include <memory>

namespace testsupport {

// A headless OpenGL ES 2.0 context made current on the calling thread, with the screen a shell's view
// makes bound: a framebuffer of the size with colour, depth and stencil. Released with the object.
class HeadlessGLScreen {
public:
    HeadlessGLScreen(int32_t width, int32_t height);
    ~HeadlessGLScreen();
    HeadlessGLScreen(const HeadlessGLScreen&) = delete;
    HeadlessGLScreen& operator=(const HeadlessGLScreen&) = delete;

    // False when the context or the framebuffer could not be made.
    bool isReady() const { return ready_; }

private:
    std::unique_ptr<platform::Display> display_;
    platform::GlContext* context_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    bool ready_ = false;
};

} // namespace testsupport
