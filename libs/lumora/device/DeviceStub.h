#pragma once

// The device is a composition root: it makes and owns the driver, the scene manager and the .bdae
// managers, so it includes folders above device.
#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/core/ILogger.h"
#include "lumora/core/OSOperator.h"
#include "lumora/core/Timer.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/Video2DDriver.h"
#include "twf/task/TaskHandler.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>

namespace lumora {

// Task tag of the work that must run on the graphics thread; the device runs it each frame.
struct CPU_GRAPHICS_TASK {};

} // namespace lumora

namespace twf {

// Without a consumer of the graphics kind (no device runs frames) nothing would ever run a queued
// graphics task, so it runs at once on the pushing thread.
template <> struct TaskDefaultBehavior<lumora::CPU_GRAPHICS_TASK> {
    static void Push(Task* task) {
        TaskManager<lumora::CPU_GRAPHICS_TASK>& manager =
            TaskManager<lumora::CPU_GRAPHICS_TASK>::GetInstance();
        if (manager.isEnabled() && (manager.consumerCount() > 0 || manager.handlerCount() > 0))
            manager.push(task);
        else
            executeTask(task);
    }
};

} // namespace twf

namespace lumora {

// What the device is created with. The first six values are kept with the device and read by no
// engine code.
struct SDeviceCreationParameters {
    uint32_t Reserved1 = 0x40000;
    uint32_t Reserved2 = 128;
    bool ReservedFlag1 = false;
    bool ReservedFlag2 = false;
    const char* EngineVersion = "0.1.0.2";
    uint32_t Reserved5 = 0x500000;
    uint32_t Reserved6 = 0xa0000;
    uint32_t AppendBufferVertexBytes = 0x8000; // each of the driver's dynamic append buffers
    uint32_t AppendBufferIndexBytes = 4096;
};

// The engine's root object: it starts the engine, owns every engine-wide object and runs the
// graphics thread's tasks. The platform binding derives from it.
class CDeviceStub : public IReferenceCounted {
public:
    static constexpr int64_t kGraphicsTaskBudgetMicroseconds = 1000;

    explicit CDeviceStub(const SDeviceCreationParameters& parameters);
    ~CDeviceStub() override;
    CDeviceStub(const CDeviceStub&) = delete;
    CDeviceStub& operator=(const CDeviceStub&) = delete;

    // One frame: counts it, ticks the clock, runs the waiting graphics tasks for about the budget (at
    // least one when one waits) and follows the window size.
    bool run();

    virtual void yield() = 0;
    virtual void sleep(uint32_t milliseconds, bool pauseTimer) = 0;
    virtual void closeDevice() = 0;
    virtual bool checkWindowResize() = 0;

    video::IVideoDriver* getVideoDriver() const { return driver_.get(); }
    video::C2DDriver* getVideo2DDriver() const { return driver2D_.get(); }
    scene::CSceneManager* getSceneManager() const { return sceneManager_.get(); }
    io::IFileSystem* getFileSystem() const { return fileSystem_.get(); }
    CTimer* getTimer() const { return timer_.get(); }
    ILogger* getLogger() const { return logger_.get(); }
    COSOperator* getOSOperator() const { return osOperator_.get(); }
    collada::CResFileManager* getResFileManager() const { return resFileManager_.get(); }
    const SDeviceCreationParameters& getCreationParameters() const { return parameters_; }
    uint32_t getFrameNumber() const { return frameNumber_.load(std::memory_order_relaxed); }

protected:
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    boost::intrusive_ptr<video::C2DDriver> driver2D_;
    boost::intrusive_ptr<scene::CSceneManager> sceneManager_;
    boost::intrusive_ptr<CTimer> timer_;
    boost::intrusive_ptr<ILogger> logger_;
    boost::intrusive_ptr<COSOperator> osOperator_;
    boost::intrusive_ptr<io::IFileSystem> fileSystem_;
    boost::intrusive_ptr<collada::CResFileManager> resFileManager_;
    std::unique_ptr<collada::CAnimationStreamingManager> animationStreaming_;

private:
    void releaseLogger();

    SDeviceCreationParameters parameters_;
    std::unique_ptr<twf::TaskHandler<CPU_GRAPHICS_TASK>> graphicsTasks_;
    std::atomic<uint32_t> frameNumber_{0}; // read by texture-loading tasks
};

} // namespace lumora
