/*
 * Creates displays that need no window system and checks them through real OpenGL ES calls. Each
 * GL test follows the same order: create a display, create a context, make it current, and only
 * then call GL, since GL calls act on the current context. Contexts are destroyed through the
 * display that made them.
 */
#include "platform/display/Display.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace {

TEST(HeadlessDisplay, ClosingOneDisplayLeavesAnotherWorking) {
    std::unique_ptr<platform::Display> first = platform::createHeadlessDisplay(64, 64);
    std::unique_ptr<platform::Display> second = platform::createHeadlessDisplay(64, 64);
    ASSERT_TRUE(first && second);
    // The first display goes before the second has a context, so anything the two share must
    // outlive it.
    first.reset();
    platform::GlContext* context = second->createContext(platform::GlApi::ES2, nullptr);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(second->makeCurrent(context));
    // glGetString gives null when no context is current, so a non-null version shows that the
    // second display really works.
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    second->destroyContext(context);
}

TEST(HeadlessDisplay, TheScreenReportsTheRateItWasMadeWith) {
    std::unique_ptr<platform::Display> usual = platform::createHeadlessDisplay(8, 4);
    std::unique_ptr<platform::Display> slow = platform::createHeadlessDisplay(8, 4, 10.0);
    ASSERT_TRUE(usual && slow);
    // A display made without a rate must report the default of a fresh ScreenInfo, so the test
    // holds no number of its own.
    EXPECT_EQ(usual->screen(0).refreshRate, platform::ScreenInfo().refreshRate);
    EXPECT_EQ(slow->screen(0).refreshRate, 10.0);
}

TEST(HeadlessDisplay, ClearedFramebufferReadsBackItsColour) {
    std::unique_ptr<platform::Display> display = platform::createHeadlessDisplay(8, 4);
    platform::GlContext* context = display->createContext(platform::GlApi::ES2, nullptr);
    ASSERT_TRUE(context && display->makeCurrent(context));
    ASSERT_TRUE(display->showWindow(0, 8, 4));
    GLuint framebuffer = 0, color = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &color);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    int width = 0, height = 0;
    // The call takes no renderbuffer name, so the one to receive storage has to be bound
    // beforehand; width and height come back from it.
    ASSERT_TRUE(display->allocateDrawableStorage(0, width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(display->readPixels(width, height, pixels));
    ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
    EXPECT_EQ(pixels[0], 255);
    // Half of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of one.
    EXPECT_NEAR(pixels[1], 128, 1);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[3], 255);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &framebuffer);
    display->destroyContext(context);
}

} // namespace
