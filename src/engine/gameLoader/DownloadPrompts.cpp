/*
 * Passes prompt answers from the main thread to the download machines and their input and menu
 * requests back. Each machine shares a slot with the list here; the mutex guards the list, while
 * the slot's fields and the request counters are atomic. Apply turns the collected requests into
 * real calls.
 */
#include "engine/gameLoader/DownloadPrompts.h"

#include "core/input/GestureManager.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "twf/event/EventManager.h"

#include <algorithm>

namespace {

constexpr int32_t kPromptPriority = 200;
constexpr char kWaitButton[] = "Yes";

} // namespace

DownloadPrompts& DownloadPrompts::GetInstance() {
    static DownloadPrompts instance;
    return instance;
}

void DownloadPrompts::Attach(twf::EventManager& events) {
    // Detaching first keeps a repeated Attach from registering the receiver twice.
    Detach();
    events_ = &events;
    engine::swf::FlashScriptCommandEvent::GetType(events);
    events.addEventReceiver(this, kPromptPriority, {});
}

void DownloadPrompts::Detach() {
    if (events_) events_->removeEventReceiver(this);
    events_ = nullptr;
}

std::shared_ptr<DownloadPrompts::Slot> DownloadPrompts::Join() {
    auto slot = std::make_shared<Slot>();
    std::lock_guard<std::mutex> hold(mutex_);
    slots_.push_back(slot);
    return slot;
}

void DownloadPrompts::Leave(const std::shared_ptr<Slot>& slot) {
    std::lock_guard<std::mutex> hold(mutex_);
    slots_.erase(std::remove(slots_.begin(), slots_.end(), slot), slots_.end());
}

bool DownloadPrompts::Apply(GestureManager* gestures) {
    // The exchange takes the balance and zeroes it in one go, so a request from another thread is
    // either in this frame or left for the next. Only the net counts: two enables and one disable
    // make one EnableInput call, and -2 makes two DisableInput calls.
    const int32_t balance = inputBalance_.exchange(0);
    if (gestures) {
        for (int32_t i = 0; i < balance; ++i)
            gestures->EnableInput();
        for (int32_t i = balance; i < 0; ++i)
            gestures->DisableInput();
    }
    return promptCloses_.exchange(false);
}

bool DownloadPrompts::onEvent(twf::CoreEvent& event) {
    if (!events_ || event.type != engine::swf::FlashScriptCommandEvent::GetType(*events_)) return false;
    const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
    if (command.GetCommand() != engine::swf::FlashScriptCommandEvent::kPromptAnswer ||
        command.GetText() != kConnectionLostPrompt)
        return false;
    std::shared_ptr<Slot> taker;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        for (const std::shared_ptr<Slot>& slot : slots_) {
            bool shown = true;
            // Taking the flag down claims the prompt. HidePrompt in the machine uses the same
            // exchange, so only one of the two undoes the input request.
            if (slot->promptShown.compare_exchange_strong(shown, false)) {
                taker = slot;
                break;
            }
        }
    }
    if (!taker) return false;
    // The shared pointer keeps the slot alive outside the lock, even if its machine leaves
    // meanwhile. An argument other than "Yes" means giving up.
    taker->answer = command.GetArgument() == kWaitButton ? ANSWER_WAIT : ANSWER_GIVE_UP;
    // Balances the EnableInput made when the machine put its prompt up.
    DisableInput();
    return true;
}
