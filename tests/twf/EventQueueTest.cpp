#include "support/RecordingReceiver.h"
#include "twf/event/EventManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using testsupport::RecordingReceiver;

// Records posted from several threads while the frame thread drains arrive once each, and in the
// order each thread posted them.
TEST(EventQueueTest, RecordsPostedFromManyThreadsArriveOnceInEachThreadsOrder) {
    constexpr int kPosters = 4;
    constexpr int kRecordsEach = 5000;
    twf::EventManager manager;
    RecordingReceiver receiver;
    receiver.recordSize = sizeof(twf::CodeEvent);
    manager.addEventReceiver(&receiver, 200, {twf::AET_SYSTEM});
    std::atomic<int> posting{kPosters};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            for (int i = 0; i < kRecordsEach; ++i)
                manager.postEvent(twf::makeCodeEvent(twf::AET_SYSTEM, p * kRecordsEach + i));
            --posting;
        });
    while (posting > 0)
        manager.dispatchQueuedEvents();
    for (std::thread& poster : posters)
        poster.join();
    manager.dispatchQueuedEvents();

    ASSERT_EQ(receiver.records.size(), static_cast<size_t>(kPosters * kRecordsEach));
    std::vector<int> next(kPosters, 0);
    for (size_t i = 0; i < receiver.records.size(); ++i) {
        const int code = receiver.record<twf::CodeEvent>(i).code;
        const int poster = code / kRecordsEach;
        ASSERT_EQ(code % kRecordsEach, next[poster]++) << "record " << i;
    }
}

// A drain started by a receiver goes on with the records already queued; nothing is lost, doubled,
// reordered or overwritten while a receiver still holds it.
TEST(EventQueueTest, ADrainStartedByAReceiverKeepsTheOrder) {
    twf::EventManager manager;
    RecordingReceiver receiver;
    std::vector<int> started; // codes in the order their deliveries began
    int codeAfterNestedDrain = 0;
    receiver.onRecord = [&](twf::CoreEvent& event) {
        const int code = static_cast<twf::CodeEvent&>(event).code;
        started.push_back(code);
        if (code == 1) {
            manager.postEvent(twf::makeCodeEvent(twf::AET_SYSTEM, 4));
            manager.dispatchQueuedEvents();
            codeAfterNestedDrain = static_cast<twf::CodeEvent&>(event).code;
        } else if (code == 4) {
            manager.postEvent(twf::makeCodeEvent(twf::AET_SYSTEM, 5));
        }
    };
    manager.addEventReceiver(&receiver, 200, {});
    for (int code = 1; code <= 3; ++code)
        manager.postEvent(twf::makeCodeEvent(twf::AET_SYSTEM, code));
    manager.dispatchQueuedEvents();
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(codeAfterNestedDrain, 1);
}

TEST(EventQueueTest, ATypeRegisteredAfterTheReceiversReachesThoseOfEveryType) {
    twf::EventManager manager;
    RecordingReceiver everything, system;
    manager.addEventReceiver(&everything, 200, {});
    manager.addEventReceiver(&system, 200, {twf::AET_SYSTEM});
    int32_t first = -1, second = -1;
    manager.registerEventType(first, "FirstEvent", 8);
    manager.registerEventType(second, "SecondEvent", 8);
    // Records as large as the sizes registered: the manager copies that many bytes.
    twf::CodeEvent event = twf::makeCodeEvent(static_cast<uint16_t>(second), 0);
    manager.sendEvent(event);
    manager.postEvent(event);
    manager.dispatchQueuedEvents();
    EXPECT_EQ(everything.records.size(), 2u);
    EXPECT_TRUE(system.records.empty());

    RecordingReceiver onlySecond;
    manager.addEventReceiver(&onlySecond, 300, {second});
    manager.sendEvent(event);
    event.type = static_cast<uint16_t>(first);
    manager.sendEvent(event);
    ASSERT_EQ(onlySecond.records.size(), 1u);
    EXPECT_EQ(onlySecond.record<twf::CoreEvent>(0).type, second);
    EXPECT_EQ(everything.records.size(), 4u);
}

// Numbers given by an earlier manager come first here: indexes follow registration, not numbers.
TEST(EventQueueTest, TypesNumberedByAnEarlierManagerReachOnlyTheirOwnReceivers) {
    int32_t early = -1, late = -1, fresh = -1;
    {
        twf::EventManager earlier;
        earlier.registerEventType(early, "EarlyEvent", 8);
        earlier.registerEventType(late, "LateEvent", 8);
    }
    twf::EventManager manager;
    manager.registerEventType(late, "LateEvent", 8);
    manager.registerEventType(fresh, "FreshEvent", 8);
    EXPECT_EQ(fresh, late + 1);
    RecordingReceiver onlyLate, onlyFresh;
    manager.addEventReceiver(&onlyLate, 200, {late});
    manager.addEventReceiver(&onlyFresh, 200, {fresh});
    for (int32_t type : {early, late, fresh}) {
        twf::CodeEvent event = twf::makeCodeEvent(static_cast<uint16_t>(type), 0); // 8 bytes, as registered
        manager.sendEvent(event);
        manager.postEvent(event);
    }
    manager.dispatchQueuedEvents();
    ASSERT_EQ(onlyLate.records.size(), 2u);
    ASSERT_EQ(onlyFresh.records.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(onlyLate.record<twf::CoreEvent>(i).type, late);
        EXPECT_EQ(onlyFresh.record<twf::CoreEvent>(i).type, fresh);
    }
}

// Sends on one thread while the frame thread adds and removes receivers: the routes a send reads
// stay valid until it ends (the sanitizer builds see any use after free), and the receiver that stays
// registered throughout is asked for every record.
TEST(EventQueueTest, SendsWhileReceiversComeAndGoReachTheStayingReceiver) {
    constexpr int kSends = 20000;
    twf::EventManager manager;
    std::atomic<int> asked{0};
    class Counting : public twf::EventReceiver {
    public:
        explicit Counting(std::atomic<int>& count) : count_(count) {}
        bool onEvent(twf::CoreEvent&) override {
            ++count_;
            return false;
        }

    private:
        std::atomic<int>& count_;
    };
    Counting staying(asked);
    std::atomic<int> unused{0};
    Counting coming(unused);
    manager.addEventReceiver(&staying, 100, {});
    std::atomic<bool> sending{true};
    std::thread sender([&] {
        for (int i = 0; i < kSends; ++i) {
            twf::CodeEvent record = twf::makeCodeEvent(twf::AET_SYSTEM, i);
            manager.sendEvent(record);
        }
        sending = false;
    });
    while (sending) {
        manager.addEventReceiver(&coming, 300, {twf::AET_SYSTEM});
        manager.removeEventReceiver(&coming);
    }
    sender.join();
    EXPECT_EQ(asked.load(), kSends);
}

} // namespace
