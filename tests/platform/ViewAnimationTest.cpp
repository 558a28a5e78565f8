/*
 * Checks how a view's animation follows the main run loop's clock, which the fixture replaces with
 * a plain number so that no test waits in real time. RunTo moves that number in small steps and
 * turns the loop at each one; the tests then compare the model geometry with the presentation.
 */
#include "platform/app/RunLoop.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ViewAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().setClock([this] { return now; },
                                           [this](double seconds) { now += seconds; });
    }
    // The clock functions capture the fixture, so they must be gone before it is.
    void TearDown() override { platform::RunLoop::main().setClock(nullptr, nullptr); }
    void RunTo(double seconds) {
        while (now < seconds) {
            // The minimum stops the last step exactly at the asked time.
            now = std::min(seconds, now + 0.01);
            platform::RunLoop::main().runOnce();
        }
    }
    double now = 100;
};

TEST_F(ViewAnimationTest, PresentationMovesOnTheRunLoopClockAndTheCompletionRunsAtTheEnd) {
    platform::View view;
    view.setGeometry({{160, -25}, 320, 50, 0});
    int completions = 0;
    view.animate({{160, 30}, 320, 50, M_PI / 2}, 0.5, 1.0, [&] { ++completions; });
    EXPECT_EQ(view.geometry().center, (platform::Point{160, 30})); // the model is the target at once
    EXPECT_EQ(view.presentation().center, (platform::Point{160, -25}));
    // The move waits 1.0 s and lasts 0.5 s, so it runs from 101 to 101.5. At 101.25 half is done:
    // -25 + 55 / 2 = 2.5.
    RunTo(101.25);
    EXPECT_NEAR(view.presentation().center.y, 2.5, 1e-3);
    EXPECT_NEAR(view.presentation().rotation, M_PI / 4, 1e-6);
    EXPECT_EQ(completions, 0);
    RunTo(101.52);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(view.hasAnimation());
    EXPECT_EQ(view.presentation().center, (platform::Point{160, 30}));
}

TEST_F(ViewAnimationTest, FrameIsTheBoxAroundTheTurnedView) {
    platform::View view;
    view.setGeometry({{806, 512}, 456, 76, M_PI / 2});
    const platform::Rect frame = view.frame();
    // A quarter turn swaps the sides: 806 - 76 / 2 = 768 and 512 - 456 / 2 = 284.
    EXPECT_NEAR(frame.x, 768, 1e-3);
    EXPECT_NEAR(frame.y, 284, 1e-3);
    EXPECT_NEAR(frame.width, 76, 1e-3);
    EXPECT_NEAR(frame.height, 456, 1e-3);
    // The rotation stays, so a frame 50 wide and 100 high means an unturned view of 100 by 50.
    view.setFrame({0, 0, 50, 100});
    EXPECT_EQ(view.geometry().width, 100);
    EXPECT_EQ(view.geometry().height, 50);
}

TEST_F(ViewAnimationTest, AViewThatGoesTakesItsAnimationWithIt) {
    int completions = 0;
    {
        platform::View view;
        view.animate({{1, 1}, 1, 1, 0}, 0.5, 0, [&] { ++completions; });
    }
    RunTo(101);
    EXPECT_EQ(completions, 0);
}

} // namespace
