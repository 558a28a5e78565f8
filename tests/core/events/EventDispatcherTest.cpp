/*
 * Checks how an event gets from Dispatch to its listeners. Event classes receive a number on first
 * use, the dispatcher finds the listeners by that number, and a ListenerSet calls them, each
 * listener object once. Listeners are wrapped in shared delegates, which EventSubscriptions can
 * drop together. Much of the file is about changes made during a notification: the listeners
 * present at its start are called, and later additions wait for the next event.
 */
#include "core/events/EventDispatcher.h"
#include "core/events/EventSubscriptions.h"
#include "core/events/GameEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each event class passes itself to GameEventOf and so has a type number of its own.
struct FirstEvent : GameEventOf<FirstEvent> {
    int value = 0;
};
struct SecondEvent : GameEventOf<SecondEvent> {};
struct QuietEvent : GameEventOf<QuietEvent> {};

// An event whose class was never given a number.
struct UnnumberedEvent : GameEvent {
    // The same value a GameEventOf class shows before its first use.
    int32_t GetTypeId() const override { return -1; }
};

// A listener object that notes what it heard under its name.
struct Listener {
    // Keeps a reference to the log, which must therefore outlive the listener.
    Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void OnFirst(FirstEvent* event) {
        log.push_back(name + ":" + std::to_string(event->value));
        // Runs after the entry is written, so a callback that unsubscribes this listener cannot
        // lose the note of the call.
        if (onFirst) onFirst();
    }
    // Takes the base event and returns a bool, unlike OnFirst; delegates can be made from either
    // form.
    bool OnAny(GameEvent*) {
        log.push_back(name);
        return true;
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onFirst;
};

void dispatchFirst(int value) {
    FirstEvent event;
    event.value = value;
    EventDispatcher::GetInstance().Dispatch(&event);
}

TEST(EventDispatcherTest, EventClassesAreNumberedInOrderOfFirstUse) {
    // Both classes are local to this test, so nothing else can have numbered them before.
    struct LaterEvent : GameEventOf<LaterEvent> {};
    struct LastEvent : GameEventOf<LastEvent> {};
    // The counter depends on which event classes were used earlier in the process, so expectations
    // are relative to it. If it is 5 here, LaterEvent gets 6 and LastEvent gets 7.
    const int32_t before = EventDispatcher::GetTypeCounter();
    // Asking for TypeNumber does not assign a number, whereas Type and creating an event do.
    EXPECT_EQ(LaterEvent::TypeNumber(), -1);
    LaterEvent later; // first use numbers the class
    EXPECT_EQ(later.GetTypeId(), before + 1);
    EXPECT_EQ(LastEvent::Type(), before + 2);
    int32_t numbered = LaterEvent::Type();
    // Registering a number that is already assigned changes neither the number nor the counter.
    EventDispatcher::GetInstance().RegisterEventType(numbered);
    EXPECT_EQ(numbered, before + 1);
    EXPECT_EQ(EventDispatcher::GetTypeCounter(), before + 2);
}

TEST(EventDispatcherTest, EventsWithoutListenersOrNumbersReachNobody) {
    std::vector<std::string> log;
    Listener listener("L", log);
    EventSubscriptions subscriptions;
    subscriptions.Subscribe<FirstEvent>(MakeGameEventDelegate(&listener, &Listener::OnFirst));
    QuietEvent quiet;
    EventDispatcher::GetInstance().Dispatch(&quiet);
    UnnumberedEvent unnumbered;
    EventDispatcher::GetInstance().Dispatch(&unnumbered);
    EXPECT_TRUE(log.empty());
    // Shows that the subscription was in place all along, so the empty log above means the other
    // events were not delivered to it.
    dispatchFirst(3);
    EXPECT_EQ(log, (std::vector<std::string>{"L:3"}));
}

TEST(EventDispatcherTest, AListenerSubscribedTwiceIsCalledOnceAndUnsubscribedWithTheList) {
    std::vector<std::string> log;
    Listener listener("L", log);
    const GameEventListenerPtr delegate = MakeGameEventDelegate(&listener, &Listener::OnAny);
    EventSubscriptions subscriptions;
    subscriptions.Subscribe<SecondEvent>(delegate);
    subscriptions.Subscribe<SecondEvent>(delegate);
    SecondEvent event;
    EventDispatcher::GetInstance().Dispatch(&event);
    EXPECT_EQ(log.size(), 1u);
    // One call is enough even though the same delegate was subscribed twice.
    subscriptions.UnsubscribeAll();
    EXPECT_TRUE(subscriptions.Empty());
    EventDispatcher::GetInstance().Dispatch(&event);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(delegate.use_count(), 1); // nothing else holds it
}

TEST(EventDispatcherTest, ANotificationCallsTheListenersOfItsStart) {
    std::vector<std::string> log;
    Listener a("A", log), b("B", log), late("Late", log);
    const GameEventListenerPtr delegateA = MakeGameEventDelegate(&a, &Listener::OnFirst);
    const GameEventListenerPtr delegateB = MakeGameEventDelegate(&b, &Listener::OnFirst);
    const GameEventListenerPtr delegateLate = MakeGameEventDelegate(&late, &Listener::OnFirst);
    EventDispatcher& dispatcher = EventDispatcher::GetInstance();
    const int32_t type = FirstEvent::Type();
    // Whichever is called first removes the other and itself and subscribes the late one.
    auto reshuffle = [&] {
        // Runs once from each listener. The second run removes delegates that are already gone and
        // adds the late one again, which must not make it heard twice.
        dispatcher.RemoveListener(type, delegateA);
        dispatcher.RemoveListener(type, delegateB);
        dispatcher.AddListener(type, delegateLate);
    };
    a.onFirst = reshuffle;
    b.onFirst = reshuffle;
    dispatcher.AddListener(type, delegateA);
    dispatcher.AddListener(type, delegateB);
    dispatchFirst(1);
    ASSERT_EQ(log.size(), 2u); // both still heard the event of their subscription
    dispatchFirst(2);
    // Only the late listener is left for the second event: two entries from the first and one from
    // this make three.
    EXPECT_EQ(log.back(), "Late:2");
    EXPECT_EQ(log.size(), 3u);
    // The dispatcher outlives this test, while the listener behind the delegate is a local
    // variable.
    dispatcher.RemoveListener(type, delegateLate);
}

TEST(ListenerSetTest, OneListenerObjectIsHeldOnceWhateverItsPointers) {
    std::vector<std::string> log;
    Listener listener("L", log);
    ListenerSet<GameEvent*> set;
    const GameEventListenerPtr first = MakeGameEventDelegate(&listener, &Listener::OnAny);
    const GameEventListenerPtr copy = first;
    set.Insert(first);
    set.Insert(copy);
    EXPECT_EQ(set.Size(), 1u);
    QuietEvent event;
    set.Notify(&event);
    EXPECT_EQ(log.size(), 1u);
    // Erasing through the copy removes what was inserted through the first pointer, since both
    // lead to the same delegate.
    set.Erase(copy);
    EXPECT_FALSE(set.Contains(first));
    set.Insert(first);
    set.DestroyNodes();
    // The two owners left are first and copy; the set has given up its share.
    EXPECT_EQ(first.use_count(), 2);
}

} // namespace

// A notification calls every listener of its start once, whether the set's copy is held in place
// (a few listeners) or not, while the first one called unsubscribes them all and subscribes another.
TEST(ListenerSetTest, EveryListenerOfTheStartIsCalledOnceWhateverTheirNumber) {
    for (size_t count : {1u, 7u, 8u, 9u, 20u}) {
        std::vector<std::string> log;
        std::vector<std::unique_ptr<Listener>> listeners;
        std::vector<ListenerSet<FirstEvent*>::ListenerPtr> delegates;
        ListenerSet<FirstEvent*> set;
        Listener late("late", log);
        const ListenerSet<FirstEvent*>::ListenerPtr lateDelegate =
            MakeEventDelegate<FirstEvent*>(&late, &Listener::OnFirst);
        for (size_t i = 0; i < count; ++i) {
            // Each listener is allocated on its own because its delegate keeps its address;
            // growing a vector of plain listeners would move them.
            listeners.push_back(std::make_unique<Listener>(std::to_string(i), log));
            delegates.push_back(MakeEventDelegate<FirstEvent*>(listeners.back().get(), &Listener::OnFirst));
            set.Insert(delegates.back());
        }
        bool reshuffled = false;
        for (const std::unique_ptr<Listener>& listener : listeners)
            listener->onFirst = [&] {
                // Only the first listener called changes the set. The order of calls does not
                // matter, as each of them carries the same callback.
                if (reshuffled) return;
                reshuffled = true;
                for (const ListenerSet<FirstEvent*>::ListenerPtr& delegate : delegates)
                    set.Erase(delegate);
                set.Insert(lateDelegate);
            };
        FirstEvent event;
        set.Notify(&event);
        // The set promises no order here, so both lists are sorted. Sorting is by text, which puts
        // \"10:0\" before \"2:0\", so the expected list needs it as well.
        std::sort(log.begin(), log.end());
        std::vector<std::string> expected;
        for (size_t i = 0; i < count; ++i)
            expected.push_back(std::to_string(i) + ":0");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(log, expected) << count << " listeners";
        // All starting listeners are gone and only the late one remains, which also did not hear
        // this event.
        EXPECT_EQ(set.Size(), 1u);
    }
}
