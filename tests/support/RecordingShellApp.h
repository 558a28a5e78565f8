#pragma once

#include "twf/app/App.h"
#include "twf/event/CoreEvent.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// A touch record as the application received it.
struct TouchRecord {
    uint16_t type;
    uintptr_t touchId;
    int16_t x;
    int16_t y;
};

// An application the shell drives in tests: it records the framework records it is offered, counts
// its frames and runs a hook after each one (on the frame thread, which in update mode 3 is not the
// test's thread).
class RecordingShellApp : public twf::App {
public:
    bool init(twf::CreationSettings& settings) override;
    bool onEvent(twf::CoreEvent& event) override;
    void update() override;

    std::vector<TouchRecord> touches() const;

    std::vector<int32_t> codes;               // system and orientation codes
    std::vector<std::thread::id> codeThreads; // the thread each code reached the application on
    std::vector<int> displayKinds;
    twf::DisplayEvent::Mode connectedMode{};
    std::function<bool(twf::DisplayEvent&)> onOffer;
    std::function<void()> onFrame;
    // Runs at the end of the application's initialization, on the thread that launches it.
    std::function<void()> afterInit;
    std::atomic<int> frames{0};

private:
    mutable std::mutex touchLock_;
    std::vector<TouchRecord> touches_;
};

// The shell's factory for it: the made application is kept here, its creation settings changed by
// `adjust` first when one is set.
twf::App* makeRecordingShellApp(int argc, char** argv);
RecordingShellApp* recordingShellApp();
void adjustRecordingShellAppSettings(std::function<void(twf::CreationSettings&)> adjust);
// Frees the application the factory made (the shell never does) and forgets the adjustment.
void releaseRecordingShellApp();

} // namespace testsupport
