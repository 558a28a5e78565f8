// The package flash.utils: Dictionary and getTimer.
#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASDictionary.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Clock.h"
#include "plume/script/ASCppFunction.h"

namespace plume {

namespace {

constexpr int64_t kTimerNotStarted = -1;

// Shared by every Player: getTimer counts from its first call in the process.
int64_t gTimerStart = kTimerNotStarted;

ASObject* createDictionary(Player* player) {
    return new ASDictionary(player);
}

void getTimer(const FunctionCall& call) {
    call.result->setNumber(double(scriptTimerMs()));
}

} // namespace

int64_t scriptTimerMs() {
    const int64_t now = getTicksMs();
    if (gTimerStart == kTimerNotStarted) gTimerStart = now;
    return now - gTimerStart;
}

void restartScriptTimer() {
    gTimerStart = kTimerNotStarted;
}

void registerUtilsPackage(AS3Engine* engine) {
    ASPackage* utils = engine->findPackage(String("flash.utils"), true);
    registerNativeClass(utils, "Dictionary", &createDictionary, &constructNothing, nullptr);
    utils->registerFunction(String("getTimer"), ASValue(static_cast<ASObject*>(
                                                    new ASCppFunction(engine->getPlayer(), &getTimer))));
}

} // namespace plume
