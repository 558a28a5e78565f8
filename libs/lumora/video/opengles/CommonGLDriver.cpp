/*
 * Drives the frame on OpenGL ES 2.0, leaving screen preparation and presentation to the
 * application object. A flag records that the current screen is prepared: beginning a scene,
 * clearing and swapping each ask for preparation, and a swap or a change of screen resets the
 * flag. The factory at the end builds the driver once a GL context is current and is registered
 * for the OpenGL ES 2 driver type.
 */
#include "lumora/video/opengles/CommonGLDriver.h"

#include "lumora/core/Printer.h"
#include "lumora/video/DriverMakers.h"
#include "twf/app/App.h"

#include <GLES2/gl2.h>

namespace lumora {
namespace video {

// No GLSL programs are built yet: the shaders of this driver are program-less ones.
CCommonGLDriver::CCommonGLDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize)
    : IVideoDriver(device, screenSize, new CNullShaderManager()) {
    initGlobalParameters(kMaxDynamicLights, kMaxDynamicLights, 0, 0);
}

boost::intrusive_ptr<IBuffer> CCommonGLDriver::createBuffer(E_BUFFER_TYPE, uint32_t, uint32_t, void*, bool) {
    return nullptr;
}

void CCommonGLDriver::prepareScreen() {
    // Without an application, or when prepare reports failure, the flag stays false and the next
    // caller tries again.
    if (prepared_) return;
    if (twf::App* app = twf::App::getInstance()) prepared_ = app->prepare(screen_);
}

bool CCommonGLDriver::beginScene(int32_t screen) {
    // The flag belongs to one screen, so it must fall before screen_ changes meaning for
    // prepareScreen.
    if (screen != screen_) prepared_ = false;
    screen_ = screen;
    prepareScreen();
    return true;
}

bool CCommonGLDriver::endScene() {
    glFlush();
    return true;
}

void CCommonGLDriver::clearBuffers(uint32_t buffers) {
    prepareScreen();
    GLbitfield mask = 0;
    if (buffers & ECB_COLOR) mask |= GL_COLOR_BUFFER_BIT;
    if (buffers & ECB_DEPTH) mask |= GL_DEPTH_BUFFER_BIT;
    if (buffers & ECB_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
    if (mask == 0) return;
    // Clearing ignores the write masks: open those that are closed, then put them back.
    GLboolean depthWrites = GL_TRUE;
    GLint stencilWrites = 0xFF;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilWrites);
    if ((mask & GL_DEPTH_BUFFER_BIT) && !depthWrites) glDepthMask(GL_TRUE);
    // Just the low eight bits count: 0x0F is opened and later restored, while 0xFFFFFFFF needs no
    // call.
    if ((mask & GL_STENCIL_BUFFER_BIT) && (stencilWrites & 0xFF) != 0xFF) glStencilMask(0xFF);
    glClear(mask);
    if ((mask & GL_DEPTH_BUFFER_BIT) && !depthWrites) glDepthMask(GL_FALSE);
    if ((mask & GL_STENCIL_BUFFER_BIT) && (stencilWrites & 0xFF) != 0xFF)
        glStencilMask(static_cast<GLuint>(stencilWrites));
}

bool CCommonGLDriver::swapBuffers(uint32_t clearMask) {
    prepareScreen();
    if (twf::App* app = twf::App::getInstance()) app->present(screen_);
    prepared_ = false;
    // Clearing comes after presenting, so it prepares the screen anew and affects the next frame.
    if (clearMask != 0) clearBuffers(clearMask);
    return true;
}

COpenGLES2Driver::COpenGLES2Driver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize)
    : CCommonGLDriver(device, screenSize) {
    // glGetString returns null on failure, hence the fallbacks.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    setIdentity(version ? version : "OpenGL ES 2.0", vendor ? vendor : "");
}

boost::intrusive_ptr<IVideoDriver> createCommonGLES2Driver(CDeviceStub* device) {
    twf::App* app = twf::App::getInstance();
    // The constructor queries GL, so a current context is required first.
    if (!app || !app->hasCurrentContext()) return nullptr;
    const twf::CreationSettings& settings = app->getCreationSettings();
    return new COpenGLES2Driver(device, core::dimension2d<int32_t>(settings.width, settings.height));
}

void registerOpenGLESDrivers() {
    setDriverMaker(EDT_OGLES2, &createCommonGLES2Driver);
}

} // namespace video
} // namespace lumora
