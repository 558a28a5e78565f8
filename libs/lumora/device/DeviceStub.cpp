/*
 * Brings the engine up, ticks it frame by frame and takes it down in reverse dependency order.
 */
#include "lumora/device/DeviceStub.h"

#include "lumora/core/EngineModules.h"
#include "lumora/core/Printer.h"

#include <string>

namespace lumora {

CDeviceStub::CDeviceStub(const SDeviceCreationParameters& parameters)
    : parameters_(parameters),
      graphicsTasks_(std::make_unique<twf::TaskHandler<CPU_GRAPHICS_TASK>>(kGraphicsTaskBudgetMicroseconds)) {
    initEngine();
    // The driver, scene manager and file system are still null here; the derived constructor fills
    // them in.
    resFileManager_ = new collada::CResFileManager(this);
    animationStreaming_ = std::make_unique<collada::CAnimationStreamingManager>(this);
    timer_ = new CTimer();
    logger_ = os::Printer::getLogger();
    os::Printer::setLogger(logger_.get());
    os::Printer::log((std::string("Lumora Engine version ") + parameters_.EngineVersion).c_str(),
                     ELL_INFORMATION);
    graphicsTasks_->bindToCurrentThread();
}

CDeviceStub::~CDeviceStub() {
    // Users go before what they use. Left to the implicit member destruction, these objects would
    // outlive shutdownEngine.
    sceneManager_ = nullptr;
    resFileManager_ = nullptr;
    animationStreaming_.reset();
    driver2D_ = nullptr;
    driver_ = nullptr;
    osOperator_ = nullptr;
    timer_ = nullptr;
    fileSystem_ = nullptr;
    releaseLogger();
    graphicsTasks_.reset(); // leaves the task director's list of its thread
    shutdownEngine();
}

void CDeviceStub::releaseLogger() {
    // A count of 1 means the device holds the last reference, so the printer must drop its pointer
    // before the logger goes.
    if (logger_ && logger_->getReferenceCount() == 1 && os::Printer::getLogger() == logger_.get())
        os::Printer::setLogger(nullptr);
    logger_ = nullptr;
}

bool CDeviceStub::run() {
    ++frameNumber_;
    os::Timer::tick();
    // Tasks run after the count and the tick, so they see the new frame number.
    graphicsTasks_->Consume();
    return checkWindowResize();
}

} // namespace lumora
