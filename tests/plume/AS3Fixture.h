#pragma once
// Reads ABC blocks that the assembler writes into a Player and runs their methods.
#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/AbcDef.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "support/PlumeRecordingHost.h"
#include "swf/AbcAssembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumetest {

// Assembler lines constructing the class (package::Name) with small integer arguments.
inline std::string construct(const std::string& qualified, const std::vector<int>& arguments) {
    std::string code = "findpropstrict " + qualified + "\n";
    for (int a : arguments)
        code += "pushbyte " + std::to_string(a) + "\n";
    return code + "constructprop " + qualified + " " + std::to_string(arguments.size()) + "\n";
}

class AS3Test : public ::testing::Test {
protected:
    AS3Test() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    ~AS3Test() override {
        blocks.clear();
        player.reset(nullptr);
        plume::clearNatives();
        plume::clearStandardMembers();
    }

    // The block read from assembler text; null (and a failed test) when it is refused.
    plume::abc_def* read(const std::string& text) { return readBytes(swf::assembleAbc(text)); }
    plume::abc_def* readBytes(const std::string& bytes, bool expectRead = true) {
        blocks.emplace_back(new plume::abc_def(player.get(), plume::String("test")));
        const bool ok =
            blocks.back()->read(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
        EXPECT_EQ(expectRead, ok);
        return ok ? blocks.back().get() : nullptr;
    }
    // Runs a function with `self` as this and leaves a pending exception in `env`.
    plume::ASValue call(plume::ASFunction* function, plume::ASObject* self = nullptr) {
        plume::ASValue result;
        result.setString("unchanged");
        plume::FunctionCall record;
        record.result = &result;
        record.thisPtr = self;
        const plume::ASValue thisValue(self);
        record.thisValue = &thisValue;
        record.env = &env;
        record.nargs = 0;
        record.firstArgBottomIndex = env.stackSize() - 1;
        (*function)(record);
        return result;
    }
    // The value a method body leaves through returnvalue; the body runs as the block's entry script.
    plume::ASValue result(const std::string& body, const std::string& extra = "") {
        plume::abc_def* block =
            read("method entry locals=3\n" + body + "\nend\n" + extra + "script init=entry\nend\n");
        if (!block) return plume::ASValue();
        return call(block->getEntryPoint(), player->getGlobal());
    }
    plume::AS3Engine* engine() { return player->getAS3Engine(); }
    std::vector<std::string> logged() const {
        std::vector<std::string> out;
        for (const auto& line : host.lines)
            out.push_back(line.text);
        return out;
    }

    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::ASEnvironment env{player.get()};
    std::vector<plume::smart_ptr<plume::abc_def>> blocks;
};

} // namespace plumetest
