#pragma once

#include "platform/display/Display.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace portaltest {

// A headless ES 2 framebuffer that a tree of views is drawn into over a grey.
class ViewPixels {
public:
    ViewPixels(int width, int height) : width_(width), height_(height) {
        display_ = platform::createHeadlessDisplay(width, height);
        if (!display_) return;
        context_ = display_->createContext(platform::GlApi::ES2, nullptr);
        if (!context_ || !display_->makeCurrent(context_) || !display_->showWindow(0, width, height)) return;
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        int storedWidth = 0, storedHeight = 0;
        if (!display_->allocateDrawableStorage(0, storedWidth, storedHeight)) return;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~ViewPixels() {
        renderer_.reset();
        if (context_) {
            glDeleteRenderbuffers(1, &colour_);
            glDeleteFramebuffers(1, &framebuffer_);
            display_->destroyContext(context_);
        }
    }
    ViewPixels(const ViewPixels&) = delete;
    ViewPixels& operator=(const ViewPixels&) = delete;

    bool ready() const { return ready_; }

    // One frame: the grey, then the views.
    std::vector<uint8_t> Frame(const platform::View& root) {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(root);
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(display_->readPixels(width_, height_, pixels));
        return pixels;
    }
    // The views over whatever the framebuffer holds, in whatever GL state the caller left.
    void Draw(const platform::View& root) {
        if (!renderer_) renderer_ = std::make_unique<platform::ViewRenderer>();
        renderer_->draw(root, width_, height_);
    }
    std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y) const {
        const size_t at = (size_t(y) * size_t(width_) + size_t(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

private:
    int width_, height_;
    std::unique_ptr<platform::Display> display_;
    platform::GlContext* context_ = nullptr;
    GLuint framebuffer_ = 0, colour_ = 0;
    bool ready_ = false;
    std::unique_ptr<platform::ViewRenderer> renderer_;
};

} // namespace portaltest
