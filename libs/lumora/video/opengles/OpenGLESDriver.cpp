/*
 * Starts the OpenGL ES 1.1 driver in steps that build on each other: a current context, the entry
 * points, initDriver, the bound framebuffer and the limits. The driver is handed out only when the
 * last step has succeeded, and make wraps create for callers that want a returned pointer.
 */
#include "lumora/video/opengles/OpenGLESDriver.h"

#include "twf/app/App.h"

namespace lumora {
namespace video {

void COpenGLESDriver::create(boost::intrusive_ptr<IVideoDriver>& out, CDeviceStub* device) {
    out.reset();
    twf::App* app = twf::App::getInstance();
    if (!app || !app->hasCurrentContext()) return;
    detail::CFixedGLFunctionPointerSet functions;
    if (!detail::loadFixedGLFunctions(functions)) return;
    const twf::CreationSettings& settings = app->getCreationSettings();
    const core::dimension2d<int32_t> size(settings.width, settings.height);
    boost::intrusive_ptr<COpenGLESDriver> driver(new COpenGLESDriver(device, size, functions));
    if (!driver->initDriver(&app->getContextSettings())) return;
    // The screen's framebuffer, with its stencil buffer, is bound before the limits are read.
    app->prepare(0);
    if (!driver->genericDriverInit(size)) return;
    // Every return above leaves out null, and the local reference then releases the unfinished
    // driver.
    out = driver;
}

boost::intrusive_ptr<IVideoDriver> COpenGLESDriver::make(CDeviceStub* device) {
    boost::intrusive_ptr<IVideoDriver> driver;
    create(driver, device);
    return driver;
}

} // namespace video
} // namespace lumora
