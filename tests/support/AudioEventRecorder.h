#pragma once

#include "core/audio/AudioEvent.h"
#include "support/TestApp.h"
#include "twf/event/EventManager.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Takes every audio event sent through the application's event manager and keeps a copy. Audio
// events travel only through an application, so a test without one gets one of the recorder's own.
class AudioEventRecorder : public twf::EventReceiver {
public:
    AudioEventRecorder() {
        if (!twf::App::getInstance()) ownApp_ = std::make_unique<TestApp>();
        app_ = twf::App::getInstance();
        const ::core::audio::AudioEvent registering;
        app_->getEventManager().addEventReceiver(this, kPriority, {::core::audio::AudioEvent::GetType()});
    }
    // A test that ended its game took the receiver list with it.
    ~AudioEventRecorder() override {
        if (twf::App::getInstance() == app_) app_->getEventManager().removeEventReceiver(this);
    }
    AudioEventRecorder(const AudioEventRecorder&) = delete;
    AudioEventRecorder& operator=(const AudioEventRecorder&) = delete;

    bool onEvent(twf::CoreEvent& event) override {
        if (event.type != ::core::audio::AudioEvent::GetType()) return false;
        events.push_back(static_cast<const ::core::audio::AudioEvent&>(event));
        return true;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ::core::audio::AudioEvent& event : events)
            names.push_back(event.GetName());
        return names;
    }

    std::vector<::core::audio::AudioEvent> events;

private:
    // Before the application's own receiver, as the game's audio object is.
    static constexpr int32_t kPriority = 300;

    std::unique_ptr<TestApp> ownApp_;
    twf::App* app_ = nullptr;
};

} // namespace testsupport
