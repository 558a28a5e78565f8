/*
 * Checks the order in which event listeners run, how an event climbs from a clip to its parents,
 * and what stops it. Listener objects write their names into the fixture's shared call log, so
 * that most tests dispatch an event and compare the log with the expected order. A listener may
 * also carry a step that changes the dispatcher or the event from inside the dispatch. The last
 * tests read event members by number and check that a registered listener survives a collection.
 */
#include "plume/FunctionCall.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/script/ASEvent.h"
#include "plume/script/ASEventDispatcher.h"
#include "plume/script/ASFunction.h"
#include "plume/script/ClassIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using plume::smart_ptr;
using plume::String;

// A listener that notes its name and what it saw, then runs its step.
class Listener : public plume::ASFunction {
public:
    // The log is borrowed, not owned, so it must outlive each call to the listener.
    Listener(plume::Player* player, std::string name, std::vector<std::string>* log)
        : ASFunction(player), name_(std::move(name)), log_(log) {}
    void operator()(const plume::FunctionCall& call) override {
        auto* event = static_cast<plume::ASEvent*>(call.arg(0).toObject());
        // Logs the name before running the step, so the order shown is the order of the calls,
        // whatever the step does.
        log_->push_back(name_);
        // Has to be noted during the call, as the current target is cleared once the dispatch
        // ends. The pointers serve for comparison.
        if (event) currentTargets.push_back(event->currentTarget.get());
        // Overwritten on each call, so it tells about the latest one; a missing this value gives
        // false.
        thisWasNumber = call.thisValue && call.thisValue->getType() == plume::ASValue::NUMBER;
        if (step) step(event);
    }
    std::function<void(plume::ASEvent*)> step;
    std::vector<plume::ASObject*> currentTargets;
    bool thisWasNumber = false;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

// A bare clip whose parent gives bubbling a chain to climb; a null parent makes it the root.
class DispatchClip : public plume::Character {
public:
    DispatchClip(plume::Player* player, Character* parent)
        : Character(player, parent, 1, plume::CLASS_SPRITE_INSTANCE) {}
};

class PlumeEventDispatcherTest : public ::testing::Test {
protected:
    smart_ptr<Listener> listener(const std::string& name) {
        return smart_ptr<Listener>(new Listener(player.get(), name, &calls));
    }
    // Makes a new event for each use, since an event that was stopped keeps that state into its
    // next dispatch.
    smart_ptr<plume::ASEvent> event(const char* type, bool bubbles = false) {
        smart_ptr<plume::ASEvent> e(new plume::ASEvent(player.get()));
        e->reset(String(type), bubbles);
        return e;
    }
    smart_ptr<plume::Player> player{new plume::Player};
    std::vector<std::string> calls;
};

TEST_F(PlumeEventDispatcherTest, AListenerAddedAgainMovesToTheEnd) {
    smart_ptr<plume::ASEventDispatcher> target(new plume::ASEventDispatcher(player.get()));
    smart_ptr<Listener> a = listener("A"), b = listener("B");
    const String click("click");
    target->addEventListener(click, a.get());
    target->addEventListener(click, b.get());
    // Adding A a second time neither doubles it nor leaves it in place: the list goes from A, B to
    // B, A.
    target->addEventListener(click, a.get());
    target->dispatchEvent(event("click").get());
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(a->thisWasNumber) << "listeners run with the number 0 as this";
    EXPECT_TRUE(target->hasEventListener(click));
    EXPECT_FALSE(target->hasEventListener(String("Click"))) << "types compare with case";
}

TEST_F(PlumeEventDispatcherTest, ChangesDuringADispatchWaitForItsEnd) {
    smart_ptr<plume::ASEventDispatcher> target(new plume::ASEventDispatcher(player.get()));
    smart_ptr<Listener> a = listener("A"), b = listener("B"), late = listener("late");
    const String type("tick");
    // Runs inside the dispatch, while the list is being walked. It removes the running listener
    // and the one still to come, and adds a new one; none of this may alter the current walk.
    a->step = [&](plume::ASEvent*) {
        target->removeEventListener(type, a.get());
        target->removeEventListener(type, b.get());
        target->addEventListener(type, late.get());
    };
    target->addEventListener(type, a.get());
    target->addEventListener(type, b.get());
    target->dispatchEvent(event("tick").get());
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}))
        << "a removed listener later in the list still runs";
    // Clears the log so that the second dispatch shows just the list as the step left it: A and B
    // gone, late added.
    calls.clear();
    target->dispatchEvent(event("tick").get());
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    target->removeEventListener(type, late.get());
    EXPECT_FALSE(target->hasEventListener(type)) << "an emptied list reads as none";
}

TEST_F(PlumeEventDispatcherTest, BubblingClimbsToTheRootUntilStopped) {
    smart_ptr<DispatchClip> root(new DispatchClip(player.get(), nullptr));
    smart_ptr<DispatchClip> menu(new DispatchClip(player.get(), root.get()));
    smart_ptr<DispatchClip> button(new DispatchClip(player.get(), menu.get()));
    smart_ptr<Listener> onButton = listener("button"), onButton2 = listener("button2"),
                        onMenu = listener("menu"), onRoot = listener("root");
    const String type("click");
    button->addEventListener(type, onButton.get());
    button->addEventListener(type, onButton2.get());
    menu->addEventListener(type, onMenu.get());
    root->addEventListener(type, onRoot.get());

    // Held in a variable so that its targets can be read after the dispatch.
    smart_ptr<plume::ASEvent> climbing = event("click", true);
    button->dispatchEvent(climbing.get());
    // The button's two listeners run in the order they were added, then each parent's: menu, then
    // root.
    EXPECT_EQ(calls, (std::vector<std::string>{"button", "button2", "menu", "root"}));
    // The current target is the clip whose listener is running, while target stays the button
    // where the event began.
    EXPECT_EQ(onMenu->currentTargets, (std::vector<plume::ASObject*>{menu.get()}));
    EXPECT_EQ(climbing->target.get(), button.get());
    EXPECT_EQ(climbing->currentTarget.get(), nullptr) << "no current target after the dispatch";

    calls.clear();
    // Stops the climb but not the current clip: button2 still runs, menu and root do not.
    onButton->step = [](plume::ASEvent* e) { e->stopPropagation(); };
    button->dispatchEvent(event("click", true).get());
    EXPECT_EQ(calls, (std::vector<std::string>{"button", "button2"})) << "the clip's other listeners run";

    calls.clear();
    // Replaces the earlier step; this call also cuts off button2, on the same clip.
    onButton->step = [](plume::ASEvent* e) { e->stopImmediatePropagation(); };
    smart_ptr<plume::ASEvent> stopped = event("click", true);
    button->dispatchEvent(stopped.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"button"}));
    calls.clear();
    // Sends the same event object again. Not even the first listener runs, because the stop is
    // kept in the event and not in the dispatch.
    button->dispatchEvent(stopped.get());
    EXPECT_TRUE(calls.empty()) << "an event stopped at once stays stopped";
}

TEST_F(PlumeEventDispatcherTest, EventMembersAndMouseEventDefaults) {
    smart_ptr<plume::ASMouseEvent> mouse(new plume::ASMouseEvent(player.get()));
    EXPECT_TRUE(mouse->bubbles);
    EXPECT_TRUE(mouse->is(plume::CLASS_MOUSE_EVENT));
    EXPECT_TRUE(mouse->is(plume::CLASS_EVENT));
    mouse->reset(String("mouseDown"), true);
    // A fraction close to 1 tells truncation from rounding: 12.9 must read as 12, not 13.
    mouse->localX = 12.9f;
    plume::ASValue value;
    // Members are looked up by number: 32 gives the event's type and 70 the localX set above.
    ASSERT_TRUE(mouse->getStandardMember(32, &value));
    EXPECT_STREQ(value.toString(), "mouseDown");
    ASSERT_TRUE(mouse->getStandardMember(70, &value));
    EXPECT_EQ(value.toNumber(), 12) << "coordinates are truncated";
    // Number 68 is a known member with nothing set, so the lookup succeeds and yields null; number
    // 5 is not found at all.
    ASSERT_TRUE(mouse->getStandardMember(68, &value));
    EXPECT_TRUE(value.isNull());
    EXPECT_FALSE(mouse->getStandardMember(5, &value));
}

TEST_F(PlumeEventDispatcherTest, ListenersAreKeptAliveByTheCollector) {
    smart_ptr<plume::ASEventDispatcher> target(new plume::ASEventDispatcher(player.get()));
    // A plain pointer on purpose: the test holds no reference, so the dispatcher's list is what
    // must keep the listener alive.
    Listener* held = new Listener(player.get(), "kept", &calls);
    target->addEventListener(String("go"), held);
    player->startCollection();
    // Marks the dispatcher by hand as reachable; the mark has to pass on to its listeners, which
    // the equal stamps show.
    target->thisAlive();
    EXPECT_EQ(held->getAliveStamp(), player->getStamp());
    // Runs the collection without a time limit. A listener left unmarked could be cleared here,
    // and the dispatch below would then log nothing.
    player->collectStep(plume::Player::kNoDeadline);
    target->dispatchEvent(event("go").get());
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

} // namespace
