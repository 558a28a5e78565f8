/*
 * Checks which animation events fire as a timeline moves, in what order and with what time offset.
 * EventTable owns the bytes and names behind an event table, and Player joins a controller looping
 * over 0 to 1000 ms to an events manager that reads the table. Each step clears a list, advances
 * the controller and returns what the callback appended to it. The manager gets the table by
 * pointer, so the tests declare the table before the player and keep it alive.
 */
#include "lumora/animation/AnimationEventsManager.h"
#include "lumora/animation/TimelineController.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

using Fired = std::vector<std::pair<std::string, float>>;

void record(const scene::SAnimationEvent& event, void* userData) {
    static_cast<Fired*>(userData)->emplace_back(event.Name, event.TimeOffset);
}

// An event table of one name per key, or several where given.
struct EventTable {
    // The table points into the vectors of this object, so they are filled before their addresses
    // are taken. A copy would still point at its source's vectors; a move takes the buffers along.
    EventTable(int32_t keyType, std::vector<uint8_t> keyBytes, std::vector<std::vector<const char*>> names)
        : bytes(std::move(keyBytes)), nameLists(std::move(names)) {
        // Walks the member, since the parameter `names` has already been moved from.
        for (const auto& list : nameLists)
            entries.push_back(SAnimationEventNames{static_cast<uint32_t>(list.size()), list.data()});
        // The length comes from the name lists, so the bytes must hold one key of the given type
        // for each list.
        table = SAnimationEventTable{keyType, bytes.data(), static_cast<uint32_t>(entries.size()),
                                     entries.data()};
    }
    static std::vector<uint8_t> ms(const std::vector<int32_t>& keys) {
        std::vector<uint8_t> out(keys.size() * sizeof(int32_t));
        std::memcpy(out.data(), keys.data(), out.size());
        return out;
    }
    std::vector<uint8_t> bytes;
    std::vector<std::vector<const char*>> nameLists;
    std::vector<SAnimationEventNames> entries;
    SAnimationEventTable table;
};

struct Player {
    // The callback keeps the address of `fired`, so a Player has to stay where it was built.
    explicit Player(const SAnimationEventTable* table)
        : controller(new CTimelineController()), events(new CAnimationEventsManager(table)) {
        events->setEventsCallback(record, &fired);
        controller->setListener(events);
        controller->setRange(0.0f, 1000.0f, true);
    }
    // The list is cleared before setTime, so an event fired by the jump itself would show up in
    // the result too.
    Fired step(float from, float dt) {
        fired.clear();
        controller->setTime(from);
        controller->update(dt);
        return fired;
    }
    // Goes on from the time the last call reached, which shows whether a key on the boundary
    // between two updates fires twice.
    Fired next(float dt) {
        fired.clear();
        controller->update(dt);
        return fired;
    }
    boost::intrusive_ptr<CTimelineController> controller;
    boost::intrusive_ptr<CAnimationEventsManager> events;
    Fired fired;
};

EventTable threeKeys() {
    return EventTable(EATT_S32_MS, EventTable::ms({0, 500, 1000}), {{"0"}, {"500"}, {"1000"}});
}

TEST(AnimationEvents, ForwardWrapFiresTheEndThenTheStartOnce) {
    EventTable keys = threeKeys();
    Player player(&keys.table);
    // 900 plus 250 runs past the end and carries to 150. Both events report offset 0, not the 150
    // ms run since the wrap.
    EXPECT_EQ(player.step(900.0f, 250.0f), (Fired{{"1000", 0.0f}, {"0", 0.0f}}));
    // The event at 0 lies at the time reached before the carry: the next pass and frame leave it.
    EXPECT_EQ(player.next(100.0f), Fired{});
    // From 250 to 550, which lies 50 ms past the key at 500.
    EXPECT_EQ(player.next(300.0f), (Fired{{"500", 50.0f}}));
}

TEST(AnimationEvents, AnEventAtTheNewTimeFiresOnce) {
    EventTable keys = threeKeys();
    Player player(&keys.table);
    // A forward step includes the time it reaches and leaves out the time it starts from: 400 to
    // 500 fires the key, 500 to 600 does not.
    EXPECT_EQ(player.step(400.0f, 100.0f), (Fired{{"500", 0.0f}}));
    EXPECT_EQ(player.next(100.0f), Fired{});
}

TEST(AnimationEvents, BackwardStepsFireTheKeysPassed) {
    EventTable keys = threeKeys();
    Player player(&keys.table);
    player.controller->setSpeed(-1.0f);
    // Read as a forward wrap, this step would fire "1000" and "0".
    EXPECT_EQ(player.step(600.0f, 250.0f), (Fired{{"500", 150.0f}}));
    EXPECT_EQ(player.next(100.0f), Fired{});
    // Down through the start, then from the end: each once, at offset 0 as a forward wrap gives.
    EXPECT_EQ(player.step(100.0f, 250.0f), (Fired{{"0", 0.0f}, {"1000", 0.0f}}));
    EXPECT_EQ(player.next(100.0f), Fired{});
    // Turning round at a key does not fire it again.
    EXPECT_EQ(player.step(700.0f, 200.0f), (Fired{{"500", 0.0f}}));
    player.controller->setSpeed(1.0f);
    EXPECT_EQ(player.next(100.0f), Fired{});
}

TEST(AnimationEvents, NamesOfOneKeyFireInOrder) {
    EventTable keys(EATT_S32_MS, EventTable::ms({-50, 200}), {{"before"}, {"left", "right"}});
    Player player(&keys.table);
    // 100 to 250 passes the key at 200 by 50 ms, and both of its names carry that same offset.
    EXPECT_EQ(player.step(100.0f, 150.0f), (Fired{{"left", 50.0f}, {"right", 50.0f}}));
    // A key before the range start never fires after a wrap.
    EXPECT_EQ(player.step(950.0f, 100.0f), Fired{});
}

TEST(AnimationEvents, FrameKeysAndEventTimes) {
    // Frames 3 and 30: 99.999996 ms and 999.99996 ms.
    EventTable keys(EATT_U8_FRAMES, {3, 30}, {{"step"}, {"hit", "step"}});
    Player player(&keys.table);
    // The step ends at 150 ms, so the event of frame 3 is about 50.000004 ms old; frame 30 is not
    // reached.
    const Fired fired = player.step(50.0f, 100.0f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, "step");
    EXPECT_NEAR(fired[0].second, 50.000004f, 1e-4f);
    // "step" stands at both keys and the later one is returned. Its 999.99996 ms are cut to 999,
    // not rounded to 1000.
    EXPECT_EQ(player.events->findEventTime("step"), 999);
    EXPECT_EQ(player.events->findEventTime("hit"), 999);
    EXPECT_EQ(player.events->findEventTime("Hit"), -1);

    // With key type 2 the name is still found but its time is 0, which differs from the -1 of a
    // name that is absent.
    EventTable unknown(2, {0, 0, 0, 0}, {{"x"}});
    boost::intrusive_ptr<CAnimationEventsManager> odd(new CAnimationEventsManager(&unknown.table));
    EXPECT_EQ(odd->findEventTime("x"), 0);
    EventTable empty(EATT_S32_MS, {}, {});
    boost::intrusive_ptr<CAnimationEventsManager> none(new CAnimationEventsManager(&empty.table));
    EXPECT_EQ(none->findEventTime("x"), -1);
}

TEST(AnimationEvents, FireEventsAndNoCallback) {
    EventTable keys = threeKeys();
    Player player(&keys.table);
    // Called without the controller, the same bounds hold: the key at 0 is the start and stays
    // out, 1000 is included, and offsets are measured back from 1000.
    player.events->fireEvents(0.0f, 1000.0f);
    EXPECT_EQ(player.fired, (Fired{{"500", 500.0f}, {"1000", 0.0f}}));
    // This step would fire "500" with a callback set; without one it must pass quietly.
    player.events->setEventsCallback(nullptr, nullptr);
    EXPECT_EQ(player.step(400.0f, 200.0f), Fired{});
}

TEST(AnimationEvents, CallbackMayDropTheLastReference) {
    EventTable keys(EATT_S32_MS, EventTable::ms({100}), {{"a", "b"}});
    // Holds the sole lasting reference to the manager, which the callback drops while the manager
    // is still delivering events.
    struct Holder {
        boost::intrusive_ptr<CAnimationEventsManager> events;
        int calls = 0;
    } holder;
    holder.events = new CAnimationEventsManager(&keys.table);
    holder.events->setEventsCallback(
        [](const scene::SAnimationEvent&, void* user) {
            auto* h = static_cast<Holder*>(user);
            ++h->calls;
            h->events.reset();
        },
        &holder);
    // The call goes through a plain pointer because holder.events turns null during it. The
    // pointer must not be used after the call returns.
    CAnimationEventsManager* raw = holder.events.get();
    raw->onTimeChanged(0.0f, 200.0f, 0.0f, 1000.0f, true);
    // "a" drops the reference and "b" still arrives, so the manager has to stay alive until its
    // loop over the names is done.
    EXPECT_EQ(holder.calls, 2);
    EXPECT_EQ(holder.events, nullptr);
}

} // namespace
