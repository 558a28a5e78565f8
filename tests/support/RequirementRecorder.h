/*
 * Registers itself with an event manager for its whole lifetime and stores the fields of each
 * requirement event that reaches it, in order of arrival. It never consumes an event, so other
 * receivers still get their turn. The manager is held by reference and has to outlive the
 * recorder.
 */
#pragma once

#include "core/events/RequirementEvent.h"
#include "twf/app/App.h"
#include "twf/event/EventManager.h"

#include <string>
#include <vector>

namespace testsupport {

// Keeps a copy of every requirement event sent while it lives (the events own their texts, so they
// are copied field by field, never as bytes).
class RequirementRecorder : public twf::EventReceiver {
public:
    struct Sent {
        int32_t kind;
        int32_t number1;
        std::string text1;
        int32_t number2;
        std::string text2;
        int32_t param3;
    };

    explicit RequirementRecorder(twf::EventManager& events, std::vector<std::string>* log = nullptr)
        : events_(events), log_(log) {
        // Looked up before registering, so that onEvent has the right type to compare from the
        // first event on.
        type_ = uint16_t(RequirementEvent::GetType(events));
        events_.addEventReceiver(this, 0, {});
    }
    ~RequirementRecorder() override { events_.removeEventReceiver(this); }
    RequirementRecorder(const RequirementRecorder&) = delete;
    RequirementRecorder& operator=(const RequirementRecorder&) = delete;

    bool onEvent(twf::CoreEvent& event) override {
        // The cast below is valid only for this type, so other events have to leave here.
        if (event.type != type_) return false;
        const auto& sent = static_cast<const RequirementEvent&>(event);
        events.push_back(Sent{sent.kind, sent.param1.number, sent.param1.text, sent.param2.number,
                              sent.param2.text, sent.param3});
        // A log shared with other recorders shows how their entries interleave.
        if (log_) log_->push_back("requirement " + std::to_string(sent.kind));
        return false;
    }

    // Repeated kinds are kept, in the order they were sent.
    std::vector<int32_t> kinds() const {
        std::vector<int32_t> result;
        for (const Sent& sent : events)
            result.push_back(sent.kind);
        return result;
    }

    std::vector<Sent> events;

private:
    twf::EventManager& events_;
    std::vector<std::string>* log_;
    uint16_t type_ = 0;
};

} // namespace testsupport
