// A composition root (see DeviceStub.h): it picks and makes the driver.
#include "lumora/device/TwfDevice.h"

#include "lumora/core/EngineFactory.h"
#include "lumora/core/Printer.h"
#include "lumora/video/DriverMakers.h"
#include "lumora/video/NullDriver.h"
#include "twf/thread/Thread.h"

namespace lumora {
namespace {

// Shared by every device in the process; the constructor hands it to the event manager for
// registration, and checkWindowResize stamps it on each resize event.
int32_t resizeEventType = -1;
core::dimension2d<int32_t> lastWindowSize; // process-wide, changed only by the graphics thread

int32_t driverOrientation(int32_t appOrientation) {
    switch (appOrientation) {
    case twf::ORIENTATION_LANDSCAPE_LEFT:
        return 1;
    case twf::ORIENTATION_LANDSCAPE_RIGHT:
        return 3;
    case twf::ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// The driver has to exist before the 2D driver and the scene manager, which are built on it. If
// none could be made, the constructor stops early with those two null, and createDevice detects
// this through getVideoDriver.
CTwfDevice::CTwfDevice(twf::App& app, const SDeviceCreationParameters& parameters)
    : CDeviceStub(parameters), app_(app) {
    app_.getEventManager().registerEventType(resizeEventType, "lumora::CDeviceResizeEvent",
                                             sizeof(CDeviceResizeEvent));
    const twf::CreationSettings& settings = app_.getCreationSettings();
    osOperator_ = new COSOperator("macosx - TWF");
    fileSystem_ = CEngineFactory::getInstance()->createFileSystem(app_.getFs());
    createDriver(settings.renderApi);
    if (!driver_) return;
    driver_->setOrientation(driverOrientation(settings.initialOrientation));
    driver2D_ = new video::C2DDriver(driver_);
    sceneManager_ = CEngineFactory::getInstance()->createSceneManager(driver_, fileSystem_);
    // True when one of the three lowest type bits is set: type 4 gives true, type 8 gives false.
    resFileManager_->setQuantized((driver_->getDriverType() & 0x7) != 0);
}

// Tests the bits in order, so low bits win: 1 and 5 give ES 1.1, while 2, 3, 4, 8 and 16 give ES
// 2.0. The values 32 and 64 are compared whole and only log an error, and 0 gives the null driver.
// On failure driver_ stays null.
void CTwfDevice::createDriver(int32_t driverType) {
    bool wantsES2 = false;
    if (driverType & 0x3) {
        wantsES2 = (driverType & 0x2) != 0;
        if (!wantsES2) {
            driver_ = video::createOpenGLES1Driver(this);
            if (!driver_) os::Printer::log("Could not create OpenGL|ES 1.1 driver.", ELL_ERROR);
        }
    } else if (driverType & 0x1C) {
        wantsES2 = true;
    } else if (driverType == 64) {
        os::Printer::log("Unable to create video driver of unknown type or type not cimpiled in.", ELL_ERROR);
    } else if (driverType == 32) {
        os::Printer::log("DIRECT3D9 Driver was not compiled into this dll. Try another one.", ELL_ERROR);
    } else {
        driver_ = video::createNullDriver(this);
    }
    if (!wantsES2) return;
    driver_ = video::createOpenGLES2Driver(this);
    if (!driver_) os::Printer::log("Could not create OpenGL|ES 2.0 driver.", ELL_ERROR);
}

void CTwfDevice::yield() {
    twf::Thread::yield();
}

void CTwfDevice::sleep(uint32_t milliseconds, bool pauseTimer) {
    // A timer the caller had already stopped must not be started by the sleep, so it is left
    // alone.
    const bool pause = pauseTimer && !timer_->isStopped();
    if (pause) timer_->stop();
    twf::Thread::sleep(milliseconds);
    if (pause) timer_->start();
}

bool CTwfDevice::checkWindowResize() {
    // A device without a driver (its closing frame) has nothing to resize.
    if (!driver_) return true;
    core::dimension2d<int32_t> size;
    app_.getScreenSize(&size.Width, &size.Height, 0);
    if (size == lastWindowSize) return true;
    // The ignored size is not recorded: going from 640x480 to 0x0 and back to 640x480 causes no
    // resize.
    if (size.Width < 2 || size.Height < 2) {
        os::Printer::logf(ELL_INFORMATION, "Ignoring resize operation to (%d %d)", size.Width, size.Height);
        return true;
    }
    os::Printer::logf(ELL_INFORMATION, "Resizing window (%d %d)", size.Width, size.Height);
    driver_->onResize(size);
    CDeviceResizeEvent event{};
    event.type = static_cast<uint16_t>(resizeEventType);
    event.flags = 0;
    event.previousWidth = lastWindowSize.Width;
    event.previousHeight = lastWindowSize.Height;
    event.newWidth = size.Width;
    event.newHeight = size.Height;
    app_.getEventManager().postEvent(event);
    // Stored last, because the event above still needs the previous size.
    lastWindowSize = size;
    return true;
}

int32_t CTwfDevice::getResizeEventType() {
    return resizeEventType;
}

void createDevice(boost::intrusive_ptr<CDeviceStub>& device, twf::App& app) {
    device = new CTwfDevice(app, SDeviceCreationParameters());
    if (device->getVideoDriver()) return;
    // The closing frame still runs waiting graphics tasks; its resize check returns at once
    // because there is no driver.
    device->closeDevice();
    device->run();
    device = nullptr;
}

} // namespace lumora
