#pragma once

#include "core/events/EventSubscriptions.h"
#include "core/events/GameEvent.h"
#include "core/memory/GameNew.h"

// A plain command struct sent as a typed game event: the sender posts it, the handler subscribed to
// its type carries it out at once, on the calling thread, before PostCommand returns. Without a
// handler it reaches nobody.
template <typename Command> class CommandEvent : public GameEventOf<CommandEvent<Command>> {
public:
    explicit CommandEvent(const Command& command) : command_(command) {}
    const Command& GetCommand() const { return command_; }

private:
    const Command& command_;
};

template <typename Command> void PostCommand(const Command& command) {
    CommandEvent<Command> event(command);
    EventDispatcher::GetInstance().Dispatch(&event);
}

// Calls a function with each posted command of its type.
template <typename Command> class CommandHandler : public GameEventListener {
public:
    using Function = void (*)(const Command&);
    explicit CommandHandler(Function function) : function_(function) {}

    void Handle(GameEvent* event) override {
        function_(static_cast<CommandEvent<Command>*>(event)->GetCommand());
    }

private:
    Function function_;
};

// Calls a member function of its target (not owned) with each posted command of its type.
template <typename Target, typename Command> class CommandMethodHandler : public GameEventListener {
public:
    using Method = void (Target::*)(const Command&);
    CommandMethodHandler(Target* target, Method method) : target_(target), method_(method) {}

    void Handle(GameEvent* event) override {
        (target_->*method_)(static_cast<CommandEvent<Command>*>(event)->GetCommand());
    }

private:
    Target* target_;
    Method method_;
};

// `handler` carries out every command of its type posted while `subscriptions` hold it.
template <typename Command>
void SubscribeCommand(EventSubscriptions& subscriptions, void (*handler)(const Command&)) {
    subscriptions.Subscribe<CommandEvent<Command>>(
        GameEventListenerPtr(GAME_NEW CommandHandler<Command>(handler)));
}

// The same with a member function of `target`, which must outlive `subscriptions`' hold.
template <typename Target, typename Command>
void SubscribeCommand(EventSubscriptions& subscriptions, Target* target,
                      void (Target::*method)(const Command&)) {
    subscriptions.Subscribe<CommandEvent<Command>>(
        GameEventListenerPtr(GAME_NEW CommandMethodHandler<Target, Command>(target, method)));
}
