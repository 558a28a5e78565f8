/*
 * Feeds hand-made touch events to a GestureManager under a clock the tests set themselves, and
 * compares the records that reach a recording receiver. Time stands still until a test writes the
 * clock, and Update then lets the manager act on the new time. The thresholds come from the
 * ConstantsTable singleton, which the fixture fills before a test and clears after it. In the
 * expected lists kind 0 is a plain touch record, 1 a confirmed tap, 2 a double tap, 3 a long
 * touch, 4 a hold and -1 a record that is no touch.
 */
#include "core/ConstantsFixture.h"

#include "core/constants/ConstantsLoader.h"
#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "sampledata/ConstantsXml.h"

#include "twf/event/EventManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeClock : GestureClock {
    float seconds = 10.0f;
    float GetGestureSeconds() const override { return seconds; }
};

struct FakeHud : TouchInputGate {
    bool blocking = false;
    bool BlocksTouches() const override { return blocking; }
};

// What a receiver saw of one record.
struct Seen {
    int type;
    int kind;
    int dragging;
    int deltaX, deltaY;
    int stepX, stepY;
    int x, y;
};

// Keeps a copy of the fields of what it is offered, in order of arrival. A nonzero answer consumes
// the record, so receivers asked later do not get it; the default 0 lets it go on.
class Recorder : public InputReceiver {
public:
    explicit Recorder(float priority = 1.0f, int32_t answer = 0) : priority_(priority), answer_(answer) {}
    float GetInputPriority() const override { return priority_; }
    int32_t OnInput(twf::CoreEvent* record) override {
        // Types below IET_TOUCHPAD_BEGAN, such as the pinch, are not read as TouchGesture. They
        // are stored with kind -1, which no gesture in these tests has, and zeros elsewhere.
        if (record->type >= twf::IET_TOUCHPAD_BEGAN) {
            const auto* g = static_cast<const TouchGesture*>(record);
            seen.push_back(
                {g->type, g->kind, g->dragging, g->deltaX, g->deltaY, g->stepX, g->stepY, g->x, g->y});
        } else {
            seen.push_back({record->type, -1, 0, 0, 0, 0, 0, 0, 0});
        }
        return answer_;
    }
    std::vector<int> kinds() const {
        std::vector<int> out;
        for (const Seen& s : seen)
            out.push_back(s.kind);
        return out;
    }
    std::vector<Seen> seen;

private:
    float priority_;
    int32_t answer_;
};

// Framework receiver asked after the gesture manager (lower priority).
struct Below : twf::EventReceiver {
    int count = 0;
    bool onEvent(twf::CoreEvent&) override {
        ++count;
        return true;
    }
};

class GestureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drag 10 px, tap 20 px, double tap 40 px, window 0.3 s, long touch 0.8 s, hold 1 s.
        std::vector<sampledata::ConstantRow> rows = UsableConstantRows("1.0");
        const char* values[] = {"10", "20", "40", "0.3", "0.8", "1"};
        // The order of the values must match the rows: row 46 gets the drag distance 10, row 49
        // the window 0.3 and row 51 the hold time 1.
        for (int i = 0; i < 6; ++i)
            rows[46 + i].value = values[i];
        ConstantsLoader::LoadText(sampledata::FormatConstantsXml(rows), ConstantsTable::GetInstance());
        gestures.PushInputLayer(&recorder);
    }
    void TearDown() override { ConstantsTable::GetInstance().Clear(); }

    // Calls the manager directly, without the EventManager, so the result is the manager's own
    // answer: true when it keeps the event from later receivers.
    bool send(uint16_t type, int16_t x, int16_t y) {
        twf::TouchEvent touch{};
        touch.type = type;
        touch.x = x;
        touch.y = y;
        return gestures.onEvent(touch);
    }
    void at(float seconds) {
        clock.seconds = seconds;
        gestures.Update();
    }
    // Leaves the clock at the lift, 0.05 s after t, and does not call Update, so a tap stays
    // pending until the test moves time on with at().
    void tap(float t, int16_t x, int16_t y) {
        clock.seconds = t;
        send(twf::IET_TOUCHPAD_BEGAN, x, y);
        clock.seconds = t + 0.05f;
        send(twf::IET_TOUCHPAD_ENDED, x, y);
    }

    // The manager is built from the clock and the event manager, so both must be declared before
    // it and outlive it.
    FakeClock clock;
    twf::EventManager events;
    GestureManager gestures{clock, events};
    Recorder recorder;
};

// The finger lifts at 10.05. At 10.30 only 0.25 s have passed and nothing is added; at 10.40 it is
// 0.35 s, beyond the 0.3 s window. The update at 20 s shows that a tap is confirmed once.
TEST_F(GestureManagerTest, AQuickTapIsConfirmedAfterTheWindow) {
    tap(10.0f, 100, 100);
    at(10.30f);
    EXPECT_EQ((std::vector<int>{0, 0}), recorder.kinds());
    at(10.40f);
    ASSERT_EQ((std::vector<int>{0, 0, 1}), recorder.kinds());
    EXPECT_EQ(twf::IET_TOUCHPAD_ENDED, recorder.seen[2].type);
    EXPECT_EQ(100, recorder.seen[2].x);
    at(20.0f);
    EXPECT_EQ(3u, recorder.seen.size());
}

// The second tap lies 20 and 10 px away, about 22 px and so within 40, and comes 0.15 s after the
// first. Its release carries kind 2 itself, and no single tap follows for either.
TEST_F(GestureManagerTest, TwoQuickTapsCloseTogetherAreADoubleTap) {
    tap(10.0f, 100, 100);
    tap(10.15f, 120, 110);
    at(12.0f);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 2}), recorder.kinds());
}

// At 100 px apart the taps do not pair. The wait starts again with the second tap: nothing is due
// at 10.35, and the one confirmation at 10.55 carries x 200, not 100.
TEST_F(GestureManagerTest, ASecondTapFartherAwayReplacesThePendingOne) {
    tap(10.0f, 100, 100);
    tap(10.15f, 200, 100);
    at(10.35f);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), recorder.kinds());
    at(10.55f);
    ASSERT_EQ((std::vector<int>{0, 0, 0, 0, 1}), recorder.kinds());
    EXPECT_EQ(200, recorder.seen[4].x);
}

// At 10.9 the finger has been down 0.9 s, short of the 1 s hold. The hold comes as a BEGAN record
// at the place of the touch. The lift after 1.2 s exceeds 0.8 s, so it gives kind 3 and no tap.
TEST_F(GestureManagerTest, AFingerHeldStillGivesAHoldThenALongTouch) {
    send(twf::IET_TOUCHPAD_BEGAN, 50, 60);
    at(10.9f);
    EXPECT_EQ(1u, recorder.seen.size());
    at(11.05f);
    ASSERT_EQ((std::vector<int>{0, 4}), recorder.kinds());
    EXPECT_EQ(twf::IET_TOUCHPAD_BEGAN, recorder.seen[1].type);
    EXPECT_EQ(50, recorder.seen[1].x);
    clock.seconds = 11.2f;
    send(twf::IET_TOUCHPAD_ENDED, 52, 60);
    at(13.0f);
    EXPECT_EQ((std::vector<int>{0, 4, 3}), recorder.kinds());
}

TEST_F(GestureManagerTest, ADragCarriesItsDeltaAndSteps) {
    send(twf::IET_TOUCHPAD_BEGAN, 100, 100);
    send(twf::IET_TOUCHPAD_MOVED, 105, 100);
    send(twf::IET_TOUCHPAD_MOVED, 115, 100);
    send(twf::IET_TOUCHPAD_MOVED, 130, 90);
    clock.seconds = 10.2f;
    send(twf::IET_TOUCHPAD_ENDED, 130, 90);
    at(15.0f);
    // Steps count from the previous record and deltas from the start of the touch. The move to 105
    // is 5 px, below the 10 px drag distance, so it has a step but no delta. At 115 the drag
    // begins with the full 15 px, not just the part past the threshold. The release carries zeros.
    const Seen expected[] = {
        {215, 0, 0, 0, 0, 0, 0, 100, 100},   {216, 0, 0, 0, 0, 5, 0, 105, 100},
        {216, 0, 1, 15, 0, 10, 0, 115, 100}, {216, 0, 1, 30, -10, 15, -10, 130, 90},
        {217, 0, 0, 0, 0, 0, 0, 130, 90},
    };
    ASSERT_EQ(5u, recorder.seen.size());
    for (size_t i = 0; i < 5; ++i) {
        const Seen& s = recorder.seen[i];
        const Seen& e = expected[i];
        EXPECT_EQ(e.type, s.type) << i;
        EXPECT_EQ(e.kind, s.kind) << i;
        EXPECT_EQ(e.dragging, s.dragging) << i;
        EXPECT_EQ(e.deltaX, s.deltaX) << i;
        EXPECT_EQ(e.deltaY, s.deltaY) << i;
        EXPECT_EQ(e.stepX, s.stepX) << i;
        EXPECT_EQ(e.stepY, s.stepY) << i;
        EXPECT_EQ(e.x, s.x) << i;
    }
}

// One pixel is under both the drag and the tap distance, so the release still becomes a tap, and
// no hold shows up by 11.5.
TEST_F(GestureManagerTest, AOnePixelMoveCancelsTheHoldButStaysATap) {
    send(twf::IET_TOUCHPAD_BEGAN, 100, 100);
    send(twf::IET_TOUCHPAD_MOVED, 101, 100);
    clock.seconds = 10.05f;
    send(twf::IET_TOUCHPAD_ENDED, 101, 100);
    at(10.5f);
    at(11.5f);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), recorder.kinds());
}

// A cancel ends the touch but still updates the last position to 9; the later move to 12 changes
// nothing.
TEST_F(GestureManagerTest, MovesWithoutATouchAreIgnored) {
    send(twf::IET_TOUCHPAD_MOVED, 7, 8);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(0, gestures.GetLastTouchPosition().x);
    send(twf::IET_TOUCHPAD_BEGAN, 7, 8);
    send(twf::IET_TOUCHPAD_CANCELLED, 9, 8);
    send(twf::IET_TOUCHPAD_MOVED, 12, 8);
    EXPECT_EQ(2u, recorder.seen.size());
    EXPECT_EQ(9, gestures.GetLastTouchPosition().x);
}

// A blocked touch is answered with true although no receiver saw it, so it does not travel on to
// others either. Once the gate opens, the release is delivered even though its BEGAN was held
// back.
TEST_F(GestureManagerTest, TouchesWaitForTheHudButThePinchPasses) {
    FakeHud hud;
    hud.blocking = true;
    gestures.SetTouchInputGate(&hud);
    EXPECT_TRUE(send(twf::IET_TOUCHPAD_BEGAN, 1, 1));
    EXPECT_TRUE(send(twf::IET_TOUCHPAD_PINCH, 0, 0));
    ASSERT_EQ(1u, recorder.seen.size());
    EXPECT_EQ(twf::IET_TOUCHPAD_PINCH, recorder.seen[0].type);
    hud.blocking = false;
    send(twf::IET_TOUCHPAD_ENDED, 1, 1);
    EXPECT_EQ(2u, recorder.seen.size());
}

// EnableInput makes IsInputEnabled false here and DisableInput makes it true again. While it is
// false, the touch goes past the manager to the lower receiver, yet the tap already pending is
// still confirmed by Update.
TEST_F(GestureManagerTest, InputOffLeavesRecordsToLaterReceiversButTimedGesturesFire) {
    Below below;
    events.addEventReceiver(&below, 100, {});
    tap(10.0f, 5, 5);
    gestures.EnableInput();
    EXPECT_FALSE(gestures.IsInputEnabled());
    twf::TouchEvent touch{};
    touch.type = twf::IET_TOUCHPAD_BEGAN;
    events.sendEvent(touch);
    EXPECT_EQ(1, below.count);
    at(11.0f);
    EXPECT_EQ((std::vector<int>{0, 0, 1}), recorder.kinds());
    gestures.DisableInput();
    EXPECT_TRUE(gestures.IsInputEnabled());
    events.sendEvent(touch);
    EXPECT_EQ(1, below.count);
    EXPECT_EQ(4u, recorder.seen.size());
    twf::CodeEvent system = twf::makeCodeEvent(twf::AET_SYSTEM, 1);
    EXPECT_FALSE(gestures.onEvent(system));
    // The receiver is a local that dies before the fixture's event manager, so it must be taken
    // out first.
    events.removeEventReceiver(&below);
}

// Lower numbers are asked first, whatever the order of adding: -2, then -1.1, whose answer 1 stops
// the record before 1 and 3. A receiver added twice is offered the record twice.
TEST_F(GestureManagerTest, LayersOfferRecordsByPriorityUntilConsumed) {
    Recorder first(-2.0f), consumer(-1.1f, 1), never(3.0f);
    gestures.AddReceiver(&never);
    gestures.AddReceiver(&consumer);
    gestures.AddReceiver(&first);
    gestures.AddReceiver(&first);
    send(twf::IET_TOUCHPAD_PINCH, 0, 0);
    EXPECT_EQ(2u, first.seen.size());
    EXPECT_EQ(1u, consumer.seen.size());
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_TRUE(never.seen.empty());
}

// While the upper layer is there, the pinch reaches it alone. After the pop the recorder gets
// records again, but the tap made before the push is not confirmed at 12 s. The reset removes the
// recorder's layer too, so its count stays at 3.
TEST_F(GestureManagerTest, PoppingALayerDropsItsPendingTap) {
    Recorder upper;
    tap(10.0f, 5, 5);
    gestures.PushInputLayer(&upper);
    send(twf::IET_TOUCHPAD_PINCH, 0, 0);
    gestures.PopInputLayer();
    at(12.0f);
    send(twf::IET_TOUCHPAD_PINCH, 0, 0);
    EXPECT_EQ(1u, upper.seen.size());
    EXPECT_EQ((std::vector<int>{0, 0, -1}), recorder.kinds());
    gestures.ResetInputLayers();
    send(twf::IET_TOUCHPAD_PINCH, 0, 0);
    EXPECT_EQ(3u, recorder.seen.size());
}

} // namespace
