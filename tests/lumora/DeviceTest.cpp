/*
 * Creates engine devices from driver type bits through one shared application object and checks
 * what a device sets up, does in a frame, posts as events and takes down again. A test changes the
 * creation settings, calls create() and then drives frames with run() directly or through frame(),
 * which also delivers queued resize events to a recording receiver. Because the application
 * outlives the single test, the fixture resets window size, orientation, driver makers and
 * receiver around each one. Null drivers that answer another type stand in for OpenGL ES, so the
 * choice of driver can be checked without a graphics context. Checks of process-wide state, such
 * as the engine start count, need the device released first.
 */
#include "lumora/core/EngineModules.h"
#include "lumora/core/SSharedString.h"
#include "lumora/device/TwfDevice.h"
#include "lumora/video/DriverMakers.h"
#include "lumora/video/NullDriver.h"
#include "support/AppFixture.h"
#include "support/CapturingLogger.h"
#include "support/RecordingReceiver.h"
#include "support/TestApp.h"
#include "support/ThreadState.h"
#include "support/WebToolsFixture.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace lumora;

// Counts for the whole process: devices made by other tests raise them too, so a test compares
// with values read beforehand and not with zero.
int moduleStarts = 0;
int moduleStops = 0;

void countingModule(bool starting) {
    ++(starting ? moduleStarts : moduleStops);
}

// Registered while the globals are initialized, so the module is in place before a test body
// creates a device. The engine start test takes a result above zero as success.
const int countingModuleRegistered = registerEngineModule(&countingModule);

// An OpenGL ES driver stand-in: the null driver answering the type it was made for.
template <uint32_t Type> boost::intrusive_ptr<video::IVideoDriver> makeFakeDriver(CDeviceStub* device) {
    // A local struct can use the template's Type, so each instantiation answers its own number and
    // leaves the rest to the null driver. The size matches the window metrics set by the fixture.
    struct FakeDriver : video::CNullDriver {
        FakeDriver(CDeviceStub* device) : CNullDriver(device, {320, 480}) {}
        uint32_t getDriverType() const override { return Type; }
    };
    // The conversion to intrusive_ptr takes a reference, so the caller shares ownership and
    // nothing is deleted here.
    return new FakeDriver(device);
}

// One application for the whole process, as in the program: the resize record's type number is
// process-wide and only the event manager that registered it first knows it, so a second application
// (the suite run again) would never see the records.
class DeviceTest : public ::testing::Test {
protected:
    // The application object goes with the suite: later suites drive their own contexts and must not
    // find it.
    static void SetUpTestSuite() {
        // The environment is made before the application and destroyed after it, so it is present
        // for the application's whole life.
        environment_ = std::make_unique<testsupport::AppEnvironment>();
        app_ = std::make_unique<testsupport::TestApp>();
    }
    static void TearDownTestSuite() {
        app_.reset();
        environment_.reset();
    }

    // Puts back the window size and orientation that an earlier test may have changed in the
    // shared application. The receiver is told the size of the resize event, the record type the
    // tests read from it.
    DeviceTest() {
        app_->setWindowMetrics(320, 480, 1.0f);
        app_->getCreationSettings().initialOrientation = 0;
        receiver_.recordSize = sizeof(CDeviceResizeEvent);
    }

    // Without makers the next test finds no OpenGL ES driver again, which
    // RefusedTypesLogAndGiveNoDevice relies on. The receiver is a member of the fixture while the
    // event manager lives on, so it must be taken off before it is destroyed. The dispatch comes
    // last to empty the queue, so leftover records do not reach the next test's receiver.
    ~DeviceTest() override {
        video::setDriverMaker(video::EDT_OGLES1, nullptr);
        video::setDriverMaker(video::EDT_OGLES2, nullptr);
        app_->getEventManager().removeEventReceiver(&receiver_);
        app_->getEventManager().dispatchQueuedEvents();
    }

    // The driver type travels through the application's creation settings, not as an argument of
    // createDevice(). When creation is refused the result is a null pointer.
    boost::intrusive_ptr<CDeviceStub> create(int32_t driverType) {
        app_->getCreationSettings().renderApi = driverType;
        boost::intrusive_ptr<CDeviceStub> device;
        createDevice(device, *app_);
        return device;
    }

    // Runs one frame and delivers what it queued to the recording receiver.
    void frame(CDeviceStub& device) {
        device.run();
        // Added once per test, after the first run() but before the dispatch, so that records
        // queued by that same run still arrive.
        if (!listening_) {
            app_->getEventManager().addEventReceiver(&receiver_, 100, {CTwfDevice::getResizeEventType()});
            listening_ = true;
        }
        app_->getEventManager().dispatchQueuedEvents();
    }

    static std::unique_ptr<testsupport::AppEnvironment> environment_;
    static std::unique_ptr<testsupport::TestApp> app_;
    // New for each test. The device reports this object as its logger, so what it logs during
    // creation can be read from here.
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    testsupport::RecordingReceiver receiver_;
    // Stays true when a test replaces its device, because the receiver hangs on the application's
    // event manager and not on a device.
    bool listening_ = false;
};

std::unique_ptr<testsupport::AppEnvironment> DeviceTest::environment_;
std::unique_ptr<testsupport::TestApp> DeviceTest::app_;

TEST_F(DeviceTest, TypeZeroGivesAWorkingNullDevice) {
    boost::intrusive_ptr<CDeviceStub> device = create(0);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(logger_->contains("Lumora Engine version 0.1.0.2"));
    EXPECT_TRUE(logger_->contains("    Driver : Null"));
    ASSERT_NE(device->getVideoDriver(), nullptr);
    EXPECT_EQ(device->getVideoDriver()->getDriverType(), video::EDT_NULL);
    EXPECT_EQ(device->getVideoDriver()->getName(), "NullDriver");
    ASSERT_NE(device->getSceneManager(), nullptr);
    // The scene manager and the 2D driver have to share the device's own driver and file system
    // instead of holding separate ones.
    EXPECT_EQ(device->getSceneManager()->getVideoDriver(), device->getVideoDriver());
    EXPECT_EQ(device->getSceneManager()->getFileSystem(), device->getFileSystem());
    EXPECT_NE(device->getSceneManager()->getCuller(), nullptr);
    ASSERT_NE(device->getVideo2DDriver(), nullptr);
    EXPECT_EQ(device->getVideo2DDriver()->getDriver(), device->getVideoDriver());
    EXPECT_NE(device->getFileSystem(), nullptr);
    EXPECT_NE(device->getTimer(), nullptr);
    EXPECT_EQ(device->getLogger(), logger_.get());
    EXPECT_EQ(collada::CResFileManager::getInstance(), device->getResFileManager());
    // Type 0 leaves quantization off; DriverTypeBitsChooseTheDriver lists types that turn it on.
    EXPECT_FALSE(device->getResFileManager()->isQuantized());
    EXPECT_NE(collada::CAnimationStreamingManager::getInstance(), nullptr);
    EXPECT_EQ(device->getCreationParameters().AppendBufferVertexBytes, 0x8000u);
    EXPECT_EQ(device->getCreationParameters().AppendBufferIndexBytes, 4096u);
    EXPECT_TRUE(device->run());
    EXPECT_EQ(device->getFrameNumber(), 1u);
    // Drops the reference held here, which ends the device. Both singletons must go with it, or
    // the next device would meet the old ones.
    device = nullptr;
    EXPECT_EQ(collada::CResFileManager::getInstance(), nullptr);
    EXPECT_EQ(collada::CAnimationStreamingManager::getInstance(), nullptr);
}

TEST_F(DeviceTest, RefusedTypesLogAndGiveNoDevice) {
    struct Case {
        int32_t type;
        const char* message;
    };
    // The texts are matched letter for letter, so a new wording in the engine has to be repeated
    // here. Types 4 and 1 are refused because no OpenGL ES maker is set in this test.
    const Case cases[] = {
        {64, "Unable to create video driver of unknown type or type not cimpiled in."},
        {32, "DIRECT3D9 Driver was not compiled into this dll. Try another one."},
        {4, "Could not create OpenGL|ES 2.0 driver."},
        {1, "Could not create OpenGL|ES 1.1 driver."},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a message left by an earlier type cannot satisfy the check.
        logger_->entries.clear();
        EXPECT_EQ(create(c.type), nullptr) << c.type;
        ASSERT_TRUE(logger_->contains(c.message)) << c.type;
        // Whatever a refused creation started must be stopped again by the time it returns.
        EXPECT_EQ(getEngineStartCount(), 0);
    }
}

TEST_F(DeviceTest, DriverTypeBitsChooseTheDriver) {
    // With these makers in place, types that the test above sees refused give a device. The
    // fixture's destructor takes them out.
    video::setDriverMaker(video::EDT_OGLES1, &makeFakeDriver<video::EDT_OGLES1>);
    video::setDriverMaker(video::EDT_OGLES2, &makeFakeDriver<video::EDT_OGLES2>);
    struct Case {
        int32_t type;
        uint32_t driver;
        bool quantized;
    };
    // The value 2 wins over 1: types 3 (2 and 1) and 7 (4, 2 and 1) give the OpenGL ES 2 driver,
    // while 5 (4 and 1) gives OpenGL ES 1. Quantization is expected just in the rows that end in
    // the OpenGL ES 1 driver.
    const Case cases[] = {{1, video::EDT_OGLES1, true},   {3, video::EDT_OGLES2, false},
                          {2, video::EDT_OGLES2, false},  {8, video::EDT_OGLES2, false},
                          {16, video::EDT_OGLES2, false}, {5, video::EDT_OGLES1, true},
                          {7, video::EDT_OGLES2, false}};
    for (const Case& c : cases) {
        // Declared inside the loop, so one device is gone before the next is created and the
        // process-wide managers do not have to serve two.
        boost::intrusive_ptr<CDeviceStub> device = create(c.type);
        ASSERT_NE(device, nullptr) << c.type;
        EXPECT_EQ(device->getVideoDriver()->getDriverType(), c.driver) << c.type;
        EXPECT_EQ(device->getResFileManager()->isQuantized(), c.quantized) << c.type;
    }
}

TEST_F(DeviceTest, InitialOrientationTurnsTheDriver) {
    struct Case {
        int32_t appOrientation;
        int32_t driverOrientation;
    };
    // The application names an orientation by a single bit, the driver by a number from 0 to 3: 8
    // becomes 1, 4 becomes 3 and 2 stays 2. Both 1 and 0 give 0.
    for (const Case& c : {Case{8, 1}, Case{4, 3}, Case{2, 2}, Case{1, 0}, Case{0, 0}}) {
        app_->getCreationSettings().initialOrientation = c.appOrientation;
        boost::intrusive_ptr<CDeviceStub> device = create(0);
        EXPECT_EQ(device->getVideoDriver()->getOrientation(), c.driverOrientation) << c.appOrientation;
    }
}

TEST_F(DeviceTest, OneFrameRunsGraphicsTasksWithinItsBudget) {
    boost::intrusive_ptr<CDeviceStub> device = create(0);
    std::atomic<int> executed{0};
    // Fifty tasks that sleep at least a millisecond each are more than one frame may run, so the
    // first run() has to leave some in the queue.
    for (int i = 0; i < 50; ++i) {
        twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(twf::makeTask(
            [&executed] {
                twf::Thread::sleep(1);
                ++executed;
            },
            true));
    }
    device->run();
    const int firstFrame = executed.load();
    // At least one task must run even if it uses up the budget alone, or the queue would never
    // move. The upper limit of two shows that the frame stops early instead of draining the queue.
    EXPECT_GE(firstFrame, 1);
    EXPECT_LE(firstFrame, 2);
    // At one task or more per frame, fifty tasks need at most fifty frames. The limit of 100 ends
    // the loop if tasks stop running.
    for (int frames = 0; executed.load() < 50 && frames < 100; ++frames)
        device->run();
    EXPECT_EQ(executed.load(), 50);
    EXPECT_EQ(twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance().queuedCount(), 0);
}

TEST_F(DeviceTest, WindowResizesPostOneTwentyByteEvent) {
    boost::intrusive_ptr<CDeviceStub> device = create(0);
    // Takes in the starting size of 320 by 480. Anything this frame posts is cleared, so the
    // counts below begin at zero.
    frame(*device);
    receiver_.records.clear();
    const twf::EventManager::TypeInfo* type =
        app_->getEventManager().findType(CTwfDevice::getResizeEventType());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->size, 20);
    EXPECT_EQ(type->name, "lumora::CDeviceResizeEvent");

    app_->setWindowMetrics(480, 320, 1.0f);
    frame(*device);
    ASSERT_EQ(receiver_.records.size(), 1u);
    const CDeviceResizeEvent& event = receiver_.record<CDeviceResizeEvent>(0);
    EXPECT_EQ(event.previousWidth, 320);
    EXPECT_EQ(event.previousHeight, 480);
    EXPECT_EQ(event.newWidth, 480);
    EXPECT_EQ(event.newHeight, 320);
    EXPECT_TRUE(logger_->contains("Resizing window (480 320)"));
    EXPECT_EQ(device->getVideoDriver()->getCurrentRenderTargetSize(), core::dimension2d<int32_t>(480, 320));

    frame(*device);
    EXPECT_EQ(receiver_.records.size(), 1u) << "an unchanged size posts nothing";

    // A width of 1 is refused: the attempt is logged but posts nothing, so the count stays at the
    // one record from the change to 480 by 320.
    app_->setWindowMetrics(1, 320, 1.0f);
    frame(*device);
    EXPECT_EQ(receiver_.records.size(), 1u);
    EXPECT_TRUE(logger_->contains("Ignoring resize operation to (1 320)"));
}

TEST_F(DeviceTest, ClosingFrameOfAFailedDeviceLeavesTheWindowSizeAlone) {
    boost::intrusive_ptr<CDeviceStub> device = create(0);
    frame(*device);
    device = nullptr;
    receiver_.records.clear();

    app_->setWindowMetrics(600, 400, 1.0f);
    logger_->entries.clear();
    // The receiver added by the first frame() is still listening, so a resize queued during the
    // refused creation would show up in the records.
    EXPECT_EQ(create(64), nullptr);
    app_->getEventManager().dispatchQueuedEvents();
    EXPECT_TRUE(receiver_.records.empty());
    EXPECT_FALSE(logger_->contains("Resizing window (600 400)"));

    // The size last taken in is still 320 by 480, so this device sees a change and posts it. Had
    // the refused device stored 600 by 400, there would be no difference and no record.
    device = create(0);
    frame(*device);
    ASSERT_EQ(receiver_.records.size(), 1u) << "the failed device did not remember the size";
    EXPECT_EQ(receiver_.record<CDeviceResizeEvent>(0).newWidth, 600);
}

TEST_F(DeviceTest, EngineStartsOnceForTheDeviceAndStopsWithIt) {
    ASSERT_GT(countingModuleRegistered, 0);
    const int startsBefore = moduleStarts;
    const int stopsBefore = moduleStops;
    // No device is alive yet, so there is no shared string table. It appears with the engine start
    // and goes when the device does.
    EXPECT_FALSE(core::SSharedString::hasTable());
    boost::intrusive_ptr<CDeviceStub> device = create(0);
    // Frames must not start the engine again: after fifty of them the start count is still up by
    // one.
    for (int i = 0; i < 50; ++i)
        device->run();
    EXPECT_TRUE(core::SSharedString::hasTable());
    EXPECT_EQ(moduleStarts, startsBefore + 1);
    EXPECT_EQ(moduleStops, stopsBefore);
    device = nullptr;
    EXPECT_EQ(moduleStarts, startsBefore + 1);
    EXPECT_EQ(moduleStops, stopsBefore + 1);
    EXPECT_FALSE(core::SSharedString::hasTable());
    EXPECT_EQ(getEngineStartCount(), 0);
}

// On the real clock: the paused sleep must not reach the game time that the next tick measures.
// The process's real clock for the test, in microseconds: it moves only when the test moves it.
std::atomic<uint64_t> sleepTestMicroseconds{0};
// A plain function without state, so the time it returns is kept in a global. That is atomic
// because a second thread moves it during the sleep.
uint64_t sleepTestClock() {
    return sleepTestMicroseconds;
}

// The real clock moves by a known span while the device sleeps: the pause keeps it out of the game time.
TEST_F(DeviceTest, SleepWithPauseStopsTheClock) {
    // These 500 ms are really slept, while the 300 ms below are only added to the test clock. As
    // the two differ, the results show that game time follows the clock and not the length asked
    // for.
    constexpr uint32_t kSleepMs = 500;
    constexpr uint64_t kSpanMs = 300; // what the real clock moves while the device sleeps
    sleepTestMicroseconds = 1000000;
    os::Timer::setClock(&sleepTestClock);
    boost::intrusive_ptr<CDeviceStub> device = create(0);
    CTimer* timer = device->getTimer();
    timer->setTime(1000);
    timer->tick();
    const uint32_t before = timer->getTime();
    // Read on the test thread, since that is the one that sleeps and that the mover has to watch.
    const pid_t sleeper = testsupport::CurrentThreadId();
    // Sleeps on the device, the real clock moving by the span while the thread sleeps.
    const auto sleepWhileTheClockMoves = [&](bool pause) {
        // The mover waits until the test thread is seen in its timed sleep. If the clock moved
        // earlier, the span could fall before the pause and count as game time.
        std::thread mover([&] {
            EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::IsInTimedSleep(sleeper); }));
            sleepTestMicroseconds += kSpanMs * 1000;
        });
        device->sleep(kSleepMs, pause);
        // Joined before returning, so the clock has surely moved by the next tick and the captured
        // references are no longer in use.
        mover.join();
    };
    sleepWhileTheClockMoves(true);
    EXPECT_FALSE(timer->isStopped());
    timer->tick();
    EXPECT_EQ(timer->getTime() - before, 0u);

    // Without the pause the sleep is game time.
    sleepWhileTheClockMoves(false);
    timer->tick();
    // The base value was not read again: the paused sleep added 0 ms, so the whole difference of
    // 300 ms comes from this second sleep.
    EXPECT_EQ(timer->getTime() - before, kSpanMs);

    // A timer stopped by its owner stays stopped.
    timer->stop();
    // A sleep that restarted the timer regardless of its earlier state would fail here.
    device->sleep(1, true);
    EXPECT_TRUE(timer->isStopped());
    timer->start();
    // The clock is set for the whole process, so it is taken out again for later tests.
    os::Timer::setClock(nullptr);
}

} // namespace
