#pragma once

#include "engine/gameLoader/TrackingEvents.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// The tracking events sent while it lives, with tracking switched on (as it is at start).
class TrackingRecorder {
public:
    struct Event {
        int32_t id;
        std::vector<int32_t> values;
        bool operator==(const Event& other) const { return id == other.id && values == other.values; }
    };

    TrackingRecorder() {
        events().clear();
        TrackingEvents::SetEnabled(true);
        TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
            events().push_back(Event{id, values});
        });
    }
    ~TrackingRecorder() { TrackingEvents::SetObserver(nullptr); }
    TrackingRecorder(const TrackingRecorder&) = delete;
    TrackingRecorder& operator=(const TrackingRecorder&) = delete;

    // The events of the number, in the order sent.
    std::vector<std::vector<int32_t>> Of(int32_t id) const {
        std::vector<std::vector<int32_t>> found;
        for (const Event& event : events())
            if (event.id == id) found.push_back(event.values);
        return found;
    }

private:
    static std::vector<Event>& events() {
        static std::vector<Event> sent;
        return sent;
    }
};

} // namespace testsupport
