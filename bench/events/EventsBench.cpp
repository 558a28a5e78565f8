// Records posted and then delivered by the frame's drain to three receivers, none of which consumes
// them: through the event manager, and through the floor, a plain vector behind a mutex delivering to
// the same receivers in the same order.
#include "twf/event/EventManager.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

namespace {

// Both benchmarks post a batch of equal records and then drain them within each iteration, so
// every batch is delivered before the next is posted. The receivers add up the records' codes and
// decline each event, which makes every record travel the whole receiver list. The floor queue
// collects records in one vector and delivers from another, swapping the two at each drain.
class CountingReceiver : public twf::EventReceiver {
public:
    bool onEvent(twf::CoreEvent& event) override {
        // The cast is unchecked, so this receiver may only be given events that are CodeEvents.
        count += static_cast<twf::CodeEvent&>(event).code;
        return false;
    }
    int64_t count = 0;
};

constexpr int kEveryType = -1;

class VectorQueue {
public:
    void addReceiver(twf::EventReceiver* receiver, int type) {
        receivers_.push_back(Receiver{receiver, type});
    }

    void post(const twf::CodeEvent& record) {
        std::lock_guard<std::mutex> hold(mutex_);
        pending_.push_back(record);
    }

    void drain() {
        {
            // The lock covers the swap alone. Receivers run without it, so one that posts from
            // onEvent does not deadlock, and its record waits for the next drain.
            std::lock_guard<std::mutex> hold(mutex_);
            pending_.swap(draining_);
        }
        // A receiver that returns true ends the delivery of that record only; the next record
        // starts again at the first receiver.
        for (twf::CodeEvent& record : draining_)
            for (const Receiver& receiver : receivers_)
                if ((receiver.type == kEveryType || receiver.type == record.type) &&
                    receiver.receiver->onEvent(record))
                    break;
        // Clearing keeps the capacity, and the swap hands it back to the posting side, so later
        // batches of the same size need no new storage.
        draining_.clear();
    }

private:
    struct Receiver {
        twf::EventReceiver* receiver;
        int type;
    };
    std::mutex mutex_;
    std::vector<twf::CodeEvent> pending_;
    std::vector<twf::CodeEvent> draining_;
    std::vector<Receiver> receivers_;
};

void PostAndDrain(benchmark::State& state) {
    twf::EventManager manager;
    CountingReceiver receivers[3];
    manager.addEventReceiver(&receivers[0], 300, {});
    manager.addEventReceiver(&receivers[1], 200, {twf::AET_SYSTEM});
    manager.addEventReceiver(&receivers[2], 200, {});
    const int64_t perFrame = state.range(0);
    const twf::CodeEvent record = twf::makeCodeEvent(twf::AET_SYSTEM, 1);
    for (auto _ : state) {
        for (int64_t i = 0; i < perFrame; ++i)
            manager.postEvent(record);
        manager.dispatchQueuedEvents();
    }
    benchmark::DoNotOptimize(receivers[2].count);
    // Items are records, not deliveries: a batch of 1024 counts as 1024 although it causes 3072
    // onEvent calls.
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(PostAndDrain)->Arg(1)->Arg(64)->Arg(1024);

void PostAndDrainFloor(benchmark::State& state) {
    VectorQueue queue;
    CountingReceiver receivers[3];
    // Delivery follows the order of these calls, matching the priorities 300, 200 and 200 given to
    // the manager.
    queue.addReceiver(&receivers[0], kEveryType);
    queue.addReceiver(&receivers[1], twf::AET_SYSTEM);
    queue.addReceiver(&receivers[2], kEveryType);
    const int64_t perFrame = state.range(0);
    const twf::CodeEvent record = twf::makeCodeEvent(twf::AET_SYSTEM, 1);
    for (auto _ : state) {
        for (int64_t i = 0; i < perFrame; ++i)
            queue.post(record);
        queue.drain();
    }
    benchmark::DoNotOptimize(receivers[2].count);
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(PostAndDrainFloor)->Arg(1)->Arg(64)->Arg(1024);

} // namespace
