#pragma once

#include "core/events/CommandEvent.h"
#include "core/events/EventSubscriptions.h"

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

// Keeps a copy of each posted command of its type while it lives; `onCatch`, when given, runs at each
// one, inside the post. Header only: the game's tests include it, the support library does not link
// the game.
template <typename Command> class CommandCatcher {
public:
    explicit CommandCatcher(std::function<void(const Command&)> onCatch = nullptr)
        : onCatch_(std::move(onCatch)) {
        SubscribeCommand(subscriptions_, this, &CommandCatcher::Catch);
    }
    CommandCatcher(const CommandCatcher&) = delete;
    CommandCatcher& operator=(const CommandCatcher&) = delete;

    std::vector<Command> seen;

private:
    void Catch(const Command& command) {
        seen.push_back(command);
        if (onCatch_) onCatch_(command);
    }

    std::function<void(const Command&)> onCatch_;
    EventSubscriptions subscriptions_;
};

} // namespace testsupport
