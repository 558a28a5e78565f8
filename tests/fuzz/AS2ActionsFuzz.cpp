// ActionScript 2 byte code for the interpreter: the bytes run twice on a Player's environment (the
// second run meets the literals the first rewrote).
#include "FuzzInput.h"

#include "plume/as2/ActionBuffer.h"
#include "plume/base/Clock.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "support/PlumeRecordingHost.h"

namespace {

// Each read of the clock moves it a tenth of a second, so that an endless loop meets the scripts' time
// limit after some hundred thousand actions rather than after 15 real seconds.
int64_t fastClockMs = 0;

int64_t fastClock() {
    return fastClockMs += 100;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = [] {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        plume::setMillisecondClock(&fastClock);
        return true;
    }();
    (void)tables;
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::ASObject> target(new plume::ASObject(player.get()));
    plume::ASEnvironment env(player.get());
    env.setTarget(target.get());
    plume::ActionBuffer buffer;
    const std::string bytes = fuzzsupport::inputText(data, size);
    buffer.assign(bytes.data(), int32_t(bytes.size()));
    buffer.execute(&env);
    buffer.execute(&env);
    return 0;
}
