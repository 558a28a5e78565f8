// ActionScript 3 byte-code blocks: the whole block is read into a Player; a block that is taken has its
// classes looked up with their static initialisation left out, and its names resolved.
#include "FuzzInput.h"
#include "PlayerFuzzing.h"

#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/AbcDef.h"
#include "plume/player/Player.h"
#include "support/PlumeRecordingHost.h"

namespace {
volatile uint32_t sink; // keeps the answers asked for
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::buildPlayerTablesOnce();
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::abc_def> block(new plume::abc_def(player.get(), plume::String("fuzz")));
    if (!block->read(data, int32_t(size))) return 0;
    uint32_t sum = 0;
    for (int i = 0; i < block->multinameCount(); ++i)
        sum += uint32_t(block->getMultinameNamespace(i).length() + block->nameText(i).length());
    for (const auto& info : block->instances)
        if (plume::ASClass* klass = player->getAS3Engine()->findClass(
                block->getMultinameNamespace(int(info->name)), block->nameText(int(info->name)), false))
            sum += uint32_t(klass->getName().length());
    sink = sum;
    return 0;
}
