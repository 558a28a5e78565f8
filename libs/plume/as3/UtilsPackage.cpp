// The package flash.utils: Dictionary, Timer on the Root's advance list, and getTimer.
#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASDictionary.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Clock.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASTimer.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

// A start of 0 could be a real tick count, so a negative value marks the clock as not started.
constexpr int64_t kTimerNotStarted = -1;

// Shared by every Player: getTimer counts from its first call in the process.
int64_t gTimerStart = kTimerNotStarted;

ASObject* createDictionary(Player* player) {
    return new ASDictionary(player);
}

ASObject* createTimer(Player* player) {
    return new ASTimer(player);
}

// Null unless `this` is a timer, so the natives below do nothing when called on another object.
ASTimer* thisTimer(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_TIMER) ? static_cast<ASTimer*>(call.thisPtr) : nullptr;
}

// Timer(delay in milliseconds, repeat count).
void constructTimer(const FunctionCall& call) {
    // A missing delay and a missing repeat count are both passed on as 0.
    if (ASTimer* timer = thisTimer(call))
        timer->configure(call.nargs > 0 ? float(call.arg(0).toNumber()) : 0.0f,
                         call.nargs > 1 ? int(call.arg(1).toNumber()) : 0);
}

void startTimer(const FunctionCall& call) {
    if (ASTimer* timer = thisTimer(call)) timer->start();
}

void stopTimer(const FunctionCall& call) {
    if (ASTimer* timer = thisTimer(call)) timer->stop();
}

void resetTimer(const FunctionCall& call) {
    if (ASTimer* timer = thisTimer(call)) timer->reset();
}

void getTimer(const FunctionCall& call) {
    call.result->setNumber(double(scriptTimerMs()));
}

} // namespace

// The first call sets the start and so returns 0. With calls at ticks 5000 and 5250 the results
// are 0 and 250.
int64_t scriptTimerMs() {
    const int64_t now = getTicksMs();
    if (gTimerStart == kTimerNotStarted) gTimerStart = now;
    return now - gTimerStart;
}

// Only clears the start: counting begins again at the next scriptTimerMs call, not at this moment.
// The start is shared, so this resets getTimer for every Player.
void restartScriptTimer() {
    gTimerStart = kTimerNotStarted;
}

void registerUtilsPackage(AS3Engine* engine) {
    ASPackage* utils = engine->findPackage(String("flash.utils"), true);
    registerNativeClass(utils, "Dictionary", &createDictionary, &constructNothing, nullptr);
    ASClass* timer =
        registerNativeClass(utils, "Timer", &createTimer, &constructTimer,
                            engine->findClass(String("flash.events"), String("EventDispatcher"), false));
    const char* const names[] = {"start", "stop", "reset"};
    // In the order of `names`; the count below must match both arrays.
    const NativeFunction natives[] = {&startTimer, &stopTimer, &resetTimer};
    addBuiltinMethods(timer, names, natives, 3);
    utils->registerFunction(String("getTimer"), ASValue(static_cast<ASObject*>(
                                                    new ASCppFunction(engine->getPlayer(), &getTimer))));
}

} // namespace plume
