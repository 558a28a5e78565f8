/*
 * Implements script intervals and the AS3 timer on one class. setInterval checks its arguments and
 * creates a running timer, whose constructor puts it on the Root's advance list; the list then
 * drives advance, which gathers time and fires. clearInterval, a clip off the stage or a finished
 * repeat count takes the timer off that list again. The target, method and arguments belong to the
 * timer, so both garbage collection passes have to visit them.
 */
#include "plume/script/ASTimer.h"

#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASEvent.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

constexpr double kMsPerSecond = 1000.0;
constexpr int kNoCharacterId = -1;

Player* playerOf(const FunctionCall& call) {
    return call.env ? call.env->getPlayer() : nullptr;
}

Root* rootOf(Player* player) {
    return player ? player->getRoot() : nullptr;
}

void setInterval(const FunctionCall& call) {
    // The null answer is set first, so each early return below reports failure with it.
    call.result->setObject(nullptr);
    ASValue target, method;
    int interval = 1;
    // Takes either a function or an object with a method name. For (clip, "tick", 500, 7)
    // `interval` is 2, the delay is 500 and the extra arguments start at index 3.
    if (call.arg(0).isFunction()) {
        method = call.arg(0);
    } else {
        ASObject* object = call.arg(0).toObject();
        if (!object) return;
        target = call.arg(0);
        const String name = call.arg(1).isString() ? String(call.arg(1).toString()) : String();
        object->getNamedMember(name, &method);
        interval = 2;
    }
    if (!method.isFunction() || call.nargs <= interval) return;
    call.result->setObject(new ASTimer(target, method, call.arg(interval).toNumber(), call, interval + 1));
}

void clearInterval(const FunctionCall& call) {
    ASObject* timer = call.nargs == 1 ? call.arg(0).toObject() : nullptr;
    if (timer && timer->is(CLASS_TIMER)) static_cast<ASTimer*>(timer)->unregister();
}

void setGlobal(ASObject* global, const char* name, NativeFunction native) {
    ASValue value;
    value.setCppFunction(native);
    global->builtinMember(String(name), value);
}

void clearTimerValue(ASValue& value, int32_t stamp) {
    ASObject* object = value.toObject();
    // A stamp older than the current one means the object was not reached; overwriting the value
    // with a number lets go of the reference.
    if (object && object->getAliveStamp() < stamp) value.setNumber(0);
}

} // namespace

ASTimer::ASTimer(const ASValue& target, const ASValue& method, double intervalMs, const FunctionCall& call,
                 int firstExtra)
    : ASEventDispatcher(playerOf(call)), delay_(float(intervalMs / kMsPerSecond)), target_(target),
      method_(method) {
    for (int i = firstExtra; i < call.nargs; ++i)
        arguments_.push_back(call.arg(i));
    if (Root* root = rootOf(getPlayer())) root->advanceList().add(this);
}

ASTimer::ASTimer(Player* player)
    : ASEventDispatcher(player), running_(false), target_(static_cast<ASObject*>(nullptr)),
      method_(static_cast<ASObject*>(nullptr)) {
    if (Root* root = rootOf(player)) root->advanceList().add(this);
}

void ASTimer::configure(float delayMs, int repeatCount) {
    delay_ = delayMs / float(kMsPerSecond);
    repeatCount_ = remaining_ = repeatCount;
}

void ASTimer::reset() {
    elapsed_ = 0;
    remaining_ = repeatCount_;
    running_ = false;
    if (Root* root = rootOf(getPlayer())) {
        // A finished timer is already off the list, so start() alone would not make it tick again.
        // Removing before adding keeps a timer that is still listed from being entered twice.
        root->advanceList().remove(this);
        root->advanceList().add(this);
    }
}

bool ASTimer::is(int classId) const {
    return classId == CLASS_TIMER || ASEventDispatcher::is(classId);
}

void ASTimer::unregister() {
    if (Root* root = rootOf(getPlayer())) root->advanceList().remove(this);
    running_ = false;
}

void ASTimer::advance(float seconds) {
    elapsed_ += seconds;
    if (!running_ || elapsed_ < delay_) return;
    // An interval of a clip that has been taken off the stage stops.
    ASObject* target = target_.toObject();
    if (target && target->is(CLASS_CHARACTER)) {
        Character* clip = static_cast<Character*>(target);
        // Depth 0 alone is not enough: a clip without a parent and with id -1 also passes as
        // present, and its interval goes on.
        if (clip->getDepth() == 0 && (clip->getParent() || clip->getId() != kNoCharacterId)) {
            unregister();
            return;
        }
    }
    // Time beyond the delay is discarded: with a delay of 0.1 and ticks of 0.04 it fires on the
    // third tick at 0.12, then counts from 0 again.
    elapsed_ = 0;
    Player* player = getPlayer();
    if (!player) return;
    // The script called below may drop the last reference to this timer, for example after
    // clearInterval.
    smart_ptr<ASTimer> keep(this);
    if (player->isAS3()) {
        dispatchTick(player);
        return;
    }
    ASEnvironment env(player);
    // Pushed in reverse so that the first argument ends on top of the stack, at the index passed
    // to call_method.
    for (int i = arguments_.size() - 1; i >= 0; --i)
        env.push(arguments_[i]);
    ASValue result;
    call_method(&result, method_, &env, target_, arguments_.size(), env.stackSize() - 1, "timer");
}

void ASTimer::dispatchTick(Player* player) {
    if (ASEvent* tick = player->getTimerEvent(String("timer"))) dispatchEvent(tick);
    // Without a limit remaining_ is 0 and the first test returns. With a repeat count of 3 it goes
    // 2, 1, 0, and the third tick goes on to "timerComplete".
    if (remaining_ < 1 || --remaining_ > 0) return;
    if (ASEvent* complete = player->getTimerEvent(String("timerComplete"))) dispatchEvent(complete);
    if (Root* root = rootOf(player)) root->advanceList().remove(this);
}

void ASTimer::clearRefs(int32_t stamp) {
    ASEventDispatcher::clearRefs(stamp);
    clearTimerValue(target_, stamp);
    clearTimerValue(method_, stamp);
    for (ASValue& argument : arguments_)
        clearTimerValue(argument, stamp);
}

void ASTimer::markReferences(array<ASObject*>* pending) {
    ASEventDispatcher::markReferences(pending);
    auto reach = [pending](const ASValue& value) {
        if (markReached(value.toObject())) pending->push_back(value.toObject());
    };
    reach(target_);
    reach(method_);
    for (const ASValue& argument : arguments_)
        reach(argument);
}

void installTimerGlobals(ASObject* global) {
    setGlobal(global, "setInterval", &setInterval);
    setGlobal(global, "clearInterval", &clearInterval);
}

} // namespace plume
