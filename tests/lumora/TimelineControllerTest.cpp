/*
 * Moves timeline controllers along with update calls and checks the resulting time, the steps sent
 * to a listener and the calls of the end callback. For the looping controller an update is a step
 * scaled by the speed, and a wrap is reported as two steps, one on each side of the jump. Setting
 * a clip table replaces the free range by that of the chosen clip. The remaining tests cover a
 * controller that takes absolute times, the interface's own defaults and animators that pass clip
 * choices on to their controller.
 */
#include "lumora/animation/TimelineController.h"
#include "lumora/core/Printer.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

// One onTimeChanged call. Floats are compared exactly, which works because the tests use whole
// numbers that floats hold without rounding.
struct Step {
    float from, to, start, end;
    bool forward;
    bool operator==(const Step& o) const {
        return from == o.from && to == o.to && start == o.start && end == o.end && forward == o.forward;
    }
};

// Lets a failed comparison print its steps as readable values.
std::ostream& operator<<(std::ostream& out, const Step& s) {
    return out << "(" << s.from << ", " << s.to << ", " << s.start << ", " << s.end
               << (s.forward ? ", fwd)" : ", back)");
}

class RecordingListener : public scene::IEventsManager {
public:
    void onTimeChanged(float previousTime, float newTime, float rangeStart, float rangeEnd,
                       bool forward) override {
        steps.push_back(Step{previousTime, newTime, rangeStart, rangeEnd, forward});
    }
    int32_t findEventTime(const char*) const override { return -1; }
    std::vector<Step> steps;
};

// A looping controller over 0 to 1000 with its listener and end callback attached. The callback
// keeps the address of this object, so a Timeline must stay where it was built: a copy would leave
// the controller writing to the first one's list.
struct Timeline {
    Timeline() : controller(new CTimelineController()), listener(new RecordingListener()) {
        controller->setListener(listener);
        controller->setRange(0.0f, 1000.0f, true);
        controller->setEndCallback(
            [](scene::ITimelineController* c, void* user) {
                static_cast<Timeline*>(user)->ends.push_back(c->getTime());
            },
            this);
    }
    boost::intrusive_ptr<CTimelineController> controller;
    boost::intrusive_ptr<RecordingListener> listener;
    std::vector<float> ends;
};

TEST(TimelineController, StartsLoopingAtSpeedOne) {
    boost::intrusive_ptr<CTimelineController> controller(new CTimelineController());
    EXPECT_EQ(controller->getTime(), 0.0f);
    EXPECT_TRUE(controller->isLooping());
    EXPECT_EQ(controller->getSpeed(), 1.0f);
    EXPECT_EQ(controller->getRangeStart(), 0.0f);
    EXPECT_EQ(controller->getRangeEnd(), 0.0f);
    EXPECT_EQ(controller->getClipCount(), 0);
    // Without a clip table a name gives clip 0, not -1, although the clip count is 0.
    EXPECT_EQ(controller->findClip("any"), 0);
    EXPECT_STREQ(controller->getClipName(0), "");
}

TEST(TimelineController, LoopingWrapCarriesTheRemainder) {
    Timeline t;
    t.controller->setTime(900.0f);
    t.controller->update(250.0f);
    // 900 + 250 = 1150 passes the end by 150. The first step is reported as landing on the range
    // start, 0, not on the end, 1000; the second carries the 150 left over.
    const std::vector<Step> expected = {{900, 0, 0, 1000, true}, {0, 150, 0, 1000, true}};
    EXPECT_EQ(t.listener->steps, expected);
    EXPECT_EQ(t.controller->getTime(), 150.0f);
    EXPECT_EQ(t.ends.size(), 1u);
    // The last step is what was moved after the wrap, not the 250 passed to update.
    EXPECT_EQ(t.controller->getLastStep(), 150.0f);
}

TEST(TimelineController, ClampedClipEndsOnce) {
    Timeline t;
    t.controller->setLooping(false);
    t.controller->setTime(900.0f);
    t.controller->update(250.0f);
    EXPECT_EQ(t.controller->getTime(), 1000.0f);
    EXPECT_EQ(t.ends.size(), 1u);
    // The time already rests on the end, so a further update neither moves it nor calls the
    // callback again.
    t.controller->update(100.0f);
    EXPECT_EQ(t.controller->getTime(), 1000.0f);
    EXPECT_EQ(t.ends.size(), 1u);
    // Setting the time again rearms the end.
    t.controller->setTime(990.0f);
    // 990 + 20 = 1010 crosses the end again, which gives the second call.
    t.controller->update(20.0f);
    EXPECT_EQ(t.ends.size(), 2u);
}

TEST(TimelineController, BackwardWrapTellsTheDirection) {
    Timeline t;
    t.controller->setSpeed(-1.0f);
    t.controller->setTime(100.0f);
    t.controller->update(250.0f);
    // 100 - 250 = -150 wraps to 1000 - 150 = 850. From the times alone 100 to 1000 would look like
    // a move forward; the false flag tells a listener that it went down through the start.
    const std::vector<Step> expected = {{100, 1000, 0, 1000, false}, {1000, 850, 0, 1000, false}};
    EXPECT_EQ(t.listener->steps, expected);
    EXPECT_EQ(t.controller->getTime(), 850.0f);
    // The last step is a distance, so it stays positive when time runs backward.
    EXPECT_EQ(t.controller->getLastStep(), 150.0f);
}

TEST(TimelineController, WillReachEndLooksAtTheDirection) {
    Timeline t;
    t.controller->setTime(900.0f);
    EXPECT_FALSE(t.controller->willReachEnd(0.0f));
    // Landing exactly on the end, 900 + 100 = 1000, does not count as reaching it; the time must
    // go past.
    EXPECT_FALSE(t.controller->willReachEnd(100.0f));
    EXPECT_TRUE(t.controller->willReachEnd(100.5f));
    t.controller->setSpeed(-2.0f);
    // Going backward the end is the range start. At speed -2, 450 lands exactly on 0 and 450.5
    // goes to -1, past it.
    EXPECT_TRUE(t.controller->willReachEnd(450.5f));
    EXPECT_FALSE(t.controller->willReachEnd(450.0f));
    t.controller->setTime(1200.0f);
    t.controller->setSpeed(1.0f);
    // The time is already past the range, so even a step of 0 counts.
    EXPECT_TRUE(t.controller->willReachEnd(0.0f));
}

TEST(TimelineController, ZeroSpeedAndEmptyRangeStayPut) {
    Timeline t;
    t.controller->setSpeed(0.0f);
    t.controller->setTime(500.0f);
    t.controller->update(100.0f);
    EXPECT_EQ(t.controller->getTime(), 500.0f);
    t.controller->setSpeed(1.0f);
    // A range of no length leaves nothing to wrap over, so the time settles on its single point,
    // 200.
    t.controller->setRange(200.0f, 200.0f, true);
    t.controller->update(50.0f);
    EXPECT_EQ(t.controller->getTime(), 200.0f);
}

TEST(TimelineController, ClipsSelectRangesByNameIgnoringCase) {
    // The table holds a pointer to this array and its length, so the array must live as long as
    // the table is in use.
    const SAnimationClip clips[] = {{"Idle", 0, 500}, {"Walk", 500, 1500}};
    const SAnimationClipTable table{2, clips};
    boost::intrusive_ptr<CTimelineController> controller(new CTimelineController());
    controller->setClipTable(&table);
    // Setting the table already selects the first clip and its range.
    EXPECT_EQ(controller->getCurrentClip(), 0);
    EXPECT_EQ(controller->getCurrentClipEnd(), 500.0f);
    // Choosing a clip also moves the time to its start and makes its bounds the range.
    EXPECT_EQ(controller->setCurrentClipByName("wALK"), 1);
    EXPECT_EQ(controller->getTime(), 500.0f);
    EXPECT_EQ(controller->getRangeStart(), 500.0f);
    EXPECT_EQ(controller->getRangeEnd(), 1500.0f);
    EXPECT_EQ(controller->getCurrentClipDuration(), 1000.0f);
    EXPECT_STREQ(controller->getClipName(1), "Walk");
    // The range follows the clips while a table is set.
    controller->setRange(0.0f, 10.0f, false);
    EXPECT_EQ(controller->getRangeEnd(), 1500.0f);

    testsupport::LogCapture log;
    EXPECT_EQ(controller->setCurrentClipByName("Run"), -1);
    // An unknown name leaves the chosen clip as it was.
    EXPECT_EQ(controller->getCurrentClip(), 1);
    const auto lines = log.lines();
    // The capture begins just before the failed lookup, so the earlier calls cannot add to the one
    // line expected.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, "engine");
    EXPECT_EQ(static_cast<int>(lines[0].severity), 3);
    EXPECT_EQ(lines[0].text, "Unknown animation clip: Run");
}

TEST(TimelineController, EmptyClipTableIsNoTable) {
    const SAnimationClipTable empty{0, nullptr};
    boost::intrusive_ptr<CTimelineController> controller(new CTimelineController());
    controller->setTime(0.25f);
    controller->setClipTable(&empty);
    // A table without clips gives the range 0 to 1, leaves the time alone, and a lookup answers 0
    // as it does with no table.
    EXPECT_EQ(controller->getRangeStart(), 0.0f);
    EXPECT_EQ(controller->getRangeEnd(), 1.0f);
    EXPECT_EQ(controller->getTime(), 0.25f);
    EXPECT_EQ(controller->findClip("x"), 0);
}

TEST(TimelineController, NoTimelineTakesAbsoluteTimes) {
    boost::intrusive_ptr<CNoTimelineController> controller(new CNoTimelineController());
    boost::intrusive_ptr<RecordingListener> listener(new RecordingListener());
    controller->setListener(listener);
    controller->setRange(0.0f, 1000.0f, false);
    controller->update(2500.0f);
    // The argument is a point in time, not a step: 2500 less two whole ranges of 1000 is 500. With
    // an empty range it falls back to the start, and the listener is told of neither.
    EXPECT_EQ(controller->getTime(), 500.0f);
    controller->setRange(0.0f, 0.0f, false);
    controller->update(2500.0f);
    EXPECT_EQ(controller->getTime(), 0.0f);
    EXPECT_TRUE(listener->steps.empty());
}

// A controller that keeps the interface's own bodies.
class PlainTimeline : public scene::ITimelineController {
public:
    void setCurrentClip(int32_t) override {}
    int32_t setCurrentClipByName(const char*) override { return -1; }
    int32_t findClip(const char*) const override { return -1; }
    int32_t getClipCount() const override { return 0; }
    float getClipStart(int32_t) const override { return 0; }
    float getClipEnd(int32_t) const override { return 0; }
    float getClipDuration(int32_t) const override { return 0; }
    float getCurrentClipStart() const override { return 0; }
    float getCurrentClipEnd() const override { return 0; }
    float getCurrentClipDuration() const override { return 0; }
    int32_t getCurrentClip() const override { return 0; }
    const char* getClipName(int32_t) const override { return ""; }
    void setLooping(bool) override {}
    void setRange(float, float, bool) override {}
};

TEST(TimelineController, InterfaceDefaults) {
    boost::intrusive_ptr<PlainTimeline> plain(new PlainTimeline());
    EXPECT_EQ(plain->getTime(), 0.0f);
    EXPECT_EQ(plain->getRangeStart(), 0.0f);
    EXPECT_EQ(plain->getRangeEnd(), 0.0f);
    plain->setTime(2.5f);
    EXPECT_EQ(plain->getTime(), 2.5f);
    EXPECT_FALSE(plain->isLooping());
    plain->setSpeed(3.0f);
    // The interface's own setSpeed drops the value, and its update leaves the time alone; only
    // setTime has an effect.
    EXPECT_EQ(plain->getSpeed(), 1.0f);
    plain->update(10.0f);
    EXPECT_EQ(plain->getTime(), 2.5f);
    EXPECT_FALSE(plain->willReachEnd(1e9f));
}

// An animator that keeps the base's clip forwarders.
class ClipAnimator : public scene::ISceneNodeAnimator {
public:
    void animateNode(scene::ISceneNode*, uint32_t) override {}
    boost::intrusive_ptr<scene::ISceneNodeAnimator> createClone() override { return new ClipAnimator(); }
};

TEST(TimelineController, AnimatorsForwardClipChoicesToTheirTimeline) {
    boost::intrusive_ptr<ClipAnimator> animator(new ClipAnimator());
    // An animator without a controller answers -1, unlike a controller without clips, which
    // answers 0.
    EXPECT_EQ(animator->findClip("Walk"), -1);
    EXPECT_EQ(animator->setCurrentClipByName("Walk"), -1);
    animator->setCurrentClip(1); // nothing to forward to

    const SAnimationClip clips[] = {{"Idle", 0, 500}, {"Walk", 500, 1500}, {"Run", 1500, 1800}};
    const SAnimationClipTable table{3, clips};
    boost::intrusive_ptr<CTimelineController> controller(new CTimelineController());
    controller->setClipTable(&table);
    animator->setTimelineController(controller);
    // A lookup alone does not select: the current clip is still 0 afterwards.
    EXPECT_EQ(animator->findClip("run"), 2);
    EXPECT_EQ(controller->getCurrentClip(), 0);
    EXPECT_EQ(animator->setCurrentClipByName("Walk"), 1);
    EXPECT_EQ(controller->getCurrentClip(), 1);
    EXPECT_EQ(controller->getRangeStart(), 500.0f);
    animator->setCurrentClip(2);
    EXPECT_EQ(controller->getCurrentClip(), 2);
    EXPECT_EQ(controller->getTime(), 1500.0f);
}

} // namespace
