#pragma once

#include "core/memory/GameNew.h"

#include <boost/shared_ptr.hpp>

// A listener: one handler called with the notification's argument.
template <typename Argument> class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void Handle(Argument argument) = 0;
};

// The usual listener: a target object (not owned) and one of its member functions. The member
// function may take a more derived pointer than the notification carries (a game event handler takes
// its own event class); its result, if any, is not used.
template <typename Target, typename Parameter, typename Argument = Parameter, typename Result = void>
class EventDelegate : public EventListener<Argument> {
public:
    using Method = Result (Target::*)(Parameter);

    EventDelegate(Target* target, Method method) : target_(target), method_(method) {}

    void Handle(Argument argument) override { (target_->*method_)(static_cast<Parameter>(argument)); }

private:
    Target* target_;
    Method method_;
};

// Wraps a new delegate in a shared pointer at once, as listeners are always held.
template <typename Argument, typename Target, typename Parameter, typename Result>
boost::shared_ptr<EventListener<Argument>> MakeEventDelegate(Target* target,
                                                             Result (Target::*method)(Parameter)) {
    return boost::shared_ptr<EventListener<Argument>>(
        GAME_NEW EventDelegate<Target, Parameter, Argument, Result>(target, method));
}
