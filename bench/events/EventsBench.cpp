// Records posted and then delivered by the frame's drain through the event manager to three
// receivers, none of which consumes them.
#include "twf/event/EventManager.h"

#include <benchmark/benchmark.h>

namespace {

class CountingReceiver : public twf::EventReceiver {
public:
    bool onEvent(twf::CoreEvent& event) override {
        count += static_cast<twf::CodeEvent&>(event).code;
        return false;
    }
    int64_t count = 0;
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
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(PostAndDrain)->Arg(1)->Arg(64)->Arg(1024);

} // namespace
