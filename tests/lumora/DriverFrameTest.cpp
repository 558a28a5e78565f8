/*
 * Checks the per-frame side of a driver: scene begin and end, frame statistics, the stack of
 * render targets, and how viewports, sizes and projections follow the screen's orientation. Time
 * comes from a fake clock that the fixture installs, so the statistics windows end at exact
 * milliseconds. Small target classes stand in for real surfaces; one logs its binds, the other
 * only turns and resizes. Orientations are counted in quarter turns from 0 to 3.
 */
#include "EngineEnvironment.h"
#include "lumora/core/Timer.h"
#include "lumora/video/NullDriver.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

// Counts microseconds, while the statistics work in milliseconds. It is a global because the clock
// is a plain function, so SetUp has to set it back to 0 for each test.
uint64_t fakeMicroseconds = 0;
uint64_t fakeClock() {
    return fakeMicroseconds;
}

// A target that notes its binds in a shared log.
class LoggingTarget : public IRenderTarget {
public:
    // The log is held by reference and must exist whenever the target is bound or unbound. The
    // size 64 by 32 differs from the screen's, so size checks can tell the two apart.
    LoggingTarget(IVideoDriver* driver, const char* name, std::vector<std::string>& log)
        : IRenderTarget(driver, {64, 32}), name_(name), log_(log) {}
    void bind() override { log_.push_back(std::string("bind ") + name_); }
    void unbind() override { log_.push_back(std::string("unbind ") + name_); }

private:
    const char* name_;
    std::vector<std::string>& log_;
};

// A screen target that turns, as a graphics API's window does.
class TurningScreen : public IScreenRenderTarget {
public:
    TurningScreen(const core::dimension2d<int32_t>& size) : IScreenRenderTarget(nullptr, size) {}
    void bind() override {}
    void unbind() override {}
};

class DriverFrameTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        os::Timer::setClock(&fakeClock);
        fakeMicroseconds = 0;
    }
    void TearDown() override {
        // A null clock removes the fake one, so later tests in the process do not read a frozen
        // time.
        os::Timer::setClock(nullptr);
        EngineTest::TearDown();
    }
    // The order matters: beginScene zeroes the counters, so primitives are counted after it, and
    // the clock moves before endScene, which reads the time to decide whether the window is over.
    void frameEndingAt(uint64_t milliseconds, uint32_t primitives) {
        ASSERT_TRUE(driver.beginScene(0));
        driver.countPrimitives(primitives);
        fakeMicroseconds = milliseconds * 1000;
        ASSERT_TRUE(driver.endScene());
    }

    struct CountingDriver : testsupport::RecordingVideoDriver {
        void countPrimitives(uint32_t n) { frameCounters()[0] += n; }
    } driver;
};

TEST_F(DriverFrameTest, RatesComeFromWindowsOfAtLeastOneAndAHalfSeconds) {
    const SFrameStatistics& stats = *driver.getFrameStatistics(0);
    // The rate reads 60 until a first window has been measured.
    EXPECT_EQ(stats.FramesPerSecond, 60u);
    frameEndingAt(500, 10);
    frameEndingAt(1499, 10);
    EXPECT_EQ(stats.FramesPerSecond, 60u) << "the first window starts at time 0";
    EXPECT_EQ(stats.WindowFrames, 2u);
    frameEndingAt(1500, 11);
    // 3 frames and 31 primitives over 1.5 s, rounded up.
    EXPECT_EQ(stats.FramesPerSecond, 2u);
    // 3 / 1.5 = 2 exactly, while 31 / 1.5 = 20.67 becomes 21.
    EXPECT_EQ(stats.PrimitivesPerSecond, 21u);
    EXPECT_EQ(stats.LastPrimitives, 11u);
    EXPECT_EQ(stats.WindowFrames, 0u);
    EXPECT_EQ(stats.WindowStart, 1500u);
    // A window closes at the first frame end past its minimum and uses its real length, here 4500
    // - 1500 = 3000 ms. One frame in 3 s rounds up to 1, and the total is 10 + 10 + 11 + 7 = 38.
    frameEndingAt(4500, 7);
    EXPECT_EQ(stats.FramesPerSecond, 1u);
    EXPECT_EQ(stats.PrimitivesPerSecond, 3u); // 7 over 3 s
    EXPECT_EQ(stats.TotalPrimitives, 38u);
    EXPECT_EQ(driver.getFrameStatistics(1)->TotalPrimitives, 0u);
}

TEST_F(DriverFrameTest, BeginSceneZeroesTheCountersAndMarksTheScene) {
    // Counted outside a scene, these 5 are lost when the scene begins.
    driver.countPrimitives(5);
    EXPECT_FALSE(driver.isInScene());
    ASSERT_TRUE(driver.beginScene(0));
    EXPECT_TRUE(driver.isInScene());
    EXPECT_EQ(driver.getFrameCounters()[0], 0u);
    driver.endScene();
    EXPECT_FALSE(driver.isInScene());
}

TEST_F(DriverFrameTest, ScreensThatCannotBeDrawnFail) {
    EXPECT_FALSE(driver.beginScene(-1));
    EXPECT_FALSE(driver.beginScene(1)) << "the secondary screen's size is unknown";
    EXPECT_FALSE(driver.beginScene(2));
    // A refused beginScene must not leave the driver marked as in a scene.
    EXPECT_FALSE(driver.isInScene());
    EXPECT_TRUE(driver.beginScene(0));
}

TEST_F(DriverFrameTest, TheStackKeepsTheScreensTargetAtTheBottom) {
    std::vector<std::string> log;
    IRenderTarget* screen = driver.getCurrentRenderTarget();
    ASSERT_NE(screen, nullptr);
    // Popping the bottom target returns it but does not remove it, so there is always a current
    // target.
    EXPECT_EQ(driver.popRenderTarget().get(), screen);
    EXPECT_EQ(driver.getCurrentRenderTarget(), screen) << "the screen's target stays";

    boost::intrusive_ptr<IRenderTarget> a(new LoggingTarget(&driver, "a", log));
    boost::intrusive_ptr<IRenderTarget> b(new LoggingTarget(&driver, "b", log));
    driver.pushRenderTarget(a);
    driver.pushRenderTarget(b);
    EXPECT_EQ(driver.getCurrentRenderTarget(), b.get());
    EXPECT_EQ(driver.getCurrentRenderTargetSize(), core::dimension2d<int32_t>(64, 32));
    EXPECT_EQ(driver.popRenderTarget(), b);
    EXPECT_EQ(driver.popRenderTarget(), a);
    EXPECT_EQ(driver.getCurrentRenderTarget(), screen);
    // A push binds the new target without unbinding the old one; a pop unbinds the top and binds
    // the one below again. The last pop logs only "unbind a", since the screen's target does not
    // write to this log.
    EXPECT_EQ(log, (std::vector<std::string>{"bind a", "bind b", "unbind b", "bind a", "unbind a"}));
    EXPECT_EQ(driver.getCurrentRenderTargetSize(), core::dimension2d<int32_t>(640, 480));
}

TEST_F(DriverFrameTest, ViewportsAreClampedIntoTheTarget) {
    TurningScreen target({320, 480});
    target.setViewport(core::recti(-5, -5, 5000, 5000));
    EXPECT_EQ(target.getViewport(), core::recti(0, 0, 320, 480));
    // A reversed rectangle collapses to an empty one: the left edge 400 is pulled to the right
    // edge 300, and the top 10 to the bottom 5.
    target.setViewport(core::recti(400, 10, 300, 5));
    EXPECT_EQ(target.getViewport(), core::recti(300, 5, 300, 5));
}

TEST_F(DriverFrameTest, AQuarterTurnOfAWholeScreenKeepsThePhysicalSurface) {
    TurningScreen target({480, 320});
    target.setViewport(core::recti(0, 0, 100, 50));
    const core::recti physicalViewport = target.toPhysical(target.getViewport());
    target.setOrientation(1);
    EXPECT_EQ(target.getSize(), core::dimension2d<int32_t>(320, 480));
    const SScreenWindow window = target.getWindow();
    EXPECT_EQ(window.ExtraWidth, 0);
    EXPECT_EQ(window.OriginX, 0);
    // The viewport covers the same pixels of the surface as before the turn.
    EXPECT_EQ(target.toPhysical(target.getViewport()), physicalViewport);
    // The 100 by 50 viewport becomes 50 wide and 100 high, against the right edge of the turned
    // target: 320 - 50 = 270.
    EXPECT_EQ(target.getViewport(), core::recti(270, 0, 320, 100));
}

TEST_F(DriverFrameTest, AWindowKeepsItsOriginAndFarEdgesWhenTheSurfaceShrinks) {
    TurningScreen target({480, 320});
    // A half turn does not swap width and height, so the new size is reported as given.
    target.setOrientation(2);
    target.resize({400, 300});
    EXPECT_EQ(target.getSize(), core::dimension2d<int32_t>(400, 300));
    EXPECT_EQ(target.getViewport(), core::recti(0, 0, 400, 300)) << "a whole-target viewport follows";
    target.setViewport(core::recti(10, 10, 20, 20));
    target.resize({500, 500});
    EXPECT_EQ(target.getViewport(), core::recti(10, 10, 20, 20));
}

TEST_F(DriverFrameTest, OnResizeTurnsTheSizeWithTheOrientation) {
    driver.onResize({320, 480});
    EXPECT_EQ(driver.getCurrentRenderTargetSize(), core::dimension2d<int32_t>(320, 480));
    driver.setOrientation(3);
    // Setting the same orientation twice must not turn the target twice.
    driver.setOrientation(3);
    // onResize takes the surface's physical size; with an odd number of quarter turns the target
    // reports it swapped.
    driver.onResize({320, 480});
    EXPECT_EQ(driver.getCurrentRenderTargetSize(), core::dimension2d<int32_t>(480, 320));
}

TEST_F(DriverFrameTest, ProjectionsTurnOnlyOnTheScreensOwnTarget) {
    core::matrix4 projection;
    for (int i = 0; i < 16; ++i)
        projection[i] = float(i + 1);
    // Elements producing x are 0, 4, 8, 12; y 1, 5, 9, 13.
    struct Case {
        int32_t orientation;
        float x[4];
        float y[4];
    };
    // One quarter turn makes x the old -y and y the old x, two negate both, and three make x the
    // old y and y the old -x.
    const Case cases[] = {
        {0, {1, 5, 9, 13}, {2, 6, 10, 14}},
        {1, {-2, -6, -10, -14}, {1, 5, 9, 13}},
        {2, {-1, -5, -9, -13}, {-2, -6, -10, -14}},
        {3, {2, 6, 10, 14}, {-1, -5, -9, -13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // A new driver for each case, so that no orientation or pushed target carries over.
        testsupport::RecordingVideoDriver turned;
        turned.setOrientation(c.orientation);
        core::matrix4 m = projection;
        turned.adjustProjectionForOrientation(m);
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(m[column * 4], c.x[column]);
            EXPECT_EQ(m[column * 4 + 1], c.y[column]);
            EXPECT_EQ(m[column * 4 + 2], projection[column * 4 + 2]);
        }
        std::vector<std::string> log;
        turned.pushRenderTarget(new LoggingTarget(&turned, "off-screen", log));
        core::matrix4 offScreen = projection;
        turned.adjustProjectionForOrientation(offScreen);
        // With an off-screen target on top the matrix stays as it was, even though the driver
        // still has its orientation.
        EXPECT_EQ(offScreen, projection);
    }
}

} // namespace
