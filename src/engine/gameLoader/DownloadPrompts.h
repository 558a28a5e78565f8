#pragma once

#include "twf/event/CoreEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class GestureManager;
namespace twf {
class EventManager;
}

// Between the download machines, which may run on the download thread, and the main thread: the
// lost-connection prompt's answer reaches the machine whose prompt is up through its slot, and the
// machines' input and menu calls are counted here and carried out by the main thread's frame.
class DownloadPrompts : public twf::EventReceiver {
public:
    // The id of the prompt shown while the connection is lost.
    static constexpr char kConnectionLostPrompt[] = "connectionLostFL";

    enum Answer : int32_t { ANSWER_NONE = 0, ANSWER_WAIT = 1, ANSWER_GIVE_UP = 2 };

    // One machine's share: whether its prompt is up, and the answer waiting for it.
    struct Slot {
        std::atomic<bool> promptShown{false};
        std::atomic<int32_t> answer{ANSWER_NONE};
    };

    static DownloadPrompts& GetInstance();

    // Receives the prompt answers of the manager's events (main thread).
    void Attach(twf::EventManager& events);
    void Detach();

    std::shared_ptr<Slot> Join();
    void Leave(const std::shared_ptr<Slot>& slot);

    // Any thread.
    void EnableInput() { ++inputBalance_; }
    void DisableInput() { --inputBalance_; }
    void ClosePromptMenu() { promptCloses_ = true; }

    // Main thread: carries out the input calls made since the last time; true when the prompt menu
    // is to be closed.
    bool Apply(GestureManager* gestures);

    // An answer to "connectionLostFL" goes to the first machine whose prompt is up, and to none
    // other; with no prompt up it passes on.
    bool onEvent(twf::CoreEvent& event) override;

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<Slot>> slots_;
    twf::EventManager* events_ = nullptr;
    std::atomic<int32_t> inputBalance_{0};
    std::atomic<bool> promptCloses_{false};
};
