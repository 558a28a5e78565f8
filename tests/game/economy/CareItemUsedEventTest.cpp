/*
 * Checks that events of one class share a type number, that another class gets a different one,
 * and that a dispatched event reaches a subscribed listener with its fields intact.
 */
#include "game/economy/CareItemUsedEvent.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventSubscriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OtherEvent : GameEventOf<OtherEvent> {};

// Copies the fields into text, because the event belongs to the test and is passed by pointer.
struct CareListener {
    void OnUsed(CareItemUsedEvent* event) {
        heard.push_back(std::to_string(event->kind) + " " + event->itemId);
    }
    std::vector<std::string> heard;
};

TEST(CareItemUsedEventTest, TheFirstEventNumbersItsClassAndListenersHearItsFields) {
    CareItemUsedEvent first(0, "soap");
    const int32_t type = first.GetTypeId();
    EXPECT_GT(type, 0) << "numbered when the first is built";
    EXPECT_EQ(type, CareItemUsedEvent(1, "brush").GetTypeId());
    EXPECT_NE(type, OtherEvent().GetTypeId());

    CareListener listener;
    EventSubscriptions subscriptions;
    subscriptions.Subscribe<CareItemUsedEvent>(MakeGameEventDelegate(&listener, &CareListener::OnUsed));
    EventDispatcher::GetInstance().Dispatch(&first);
    EXPECT_EQ((std::vector<std::string>{"0 soap"}), listener.heard);
}

} // namespace
