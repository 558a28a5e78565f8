// ActionScript 3 byte code run: a block that is taken runs its entry script, then each of its first
// methods with no arguments and the global object as this, on a clock that ends a long run after a few
// thousand steps.
#include "FuzzInput.h"
#include "PlayerFuzzing.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/AbcDef.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "support/PlumeRecordingHost.h"

namespace {

constexpr int kMethodsRun = 16;

void run(plume::AS3Function* function, plume::Player* player) {
    if (!function) return;
    plume::ASEnvironment env(player);
    plume::ASValue result;
    plume::FunctionCall call;
    call.result = &result;
    call.thisPtr = player->getGlobal();
    const plume::ASValue self(call.thisPtr);
    call.thisValue = &self;
    call.env = &env;
    call.nargs = 0;
    call.firstArgBottomIndex = env.stackSize() - 1;
    (*function)(call);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::buildPlayerTablesOnce();
    testsupport::PlumeRecordingHost host;
    const fuzzsupport::FastPlayerClock clock;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::abc_def> block(new plume::abc_def(player.get(), plume::String("fuzz")));
    if (!block->read(data, int32_t(size))) return 0;
    run(block->getEntryPoint(), player.get());
    for (int i = 0; i < block->methods.size() && i < kMethodsRun; ++i)
        run(block->methods[i].get(), player.get());
    return 0;
}
