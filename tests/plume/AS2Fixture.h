#pragma once
// Runs assembled ActionScript 2 on a Player's environment whose target is a plain script object, and
// reads what the scripts logged.
#include "plume/FunctionCall.h"
#include "plume/as2/ActionBuffer.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "support/PlumeRecordingHost.h"
#include "swf/ActionAssembler.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace plumetest {

// What the native "seen" was called with, a list of arguments a call.
inline std::vector<std::vector<plume::ASValue>>& seenCalls() {
    static std::vector<std::vector<plume::ASValue>> calls;
    return calls;
}

inline void seenNative(const plume::FunctionCall& call) {
    std::vector<plume::ASValue> args;
    for (int i = 0; i < call.nargs; ++i)
        args.push_back(call.arg(i));
    seenCalls().push_back(args);
}

class AS2Test : public ::testing::Test {
protected:
    AS2Test() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        plume::registerNative("seen", &seenNative);
        env.setTarget(target.get());
    }
    ~AS2Test() override {
        seenCalls().clear();
        plume::clearNatives();
        plume::clearStandardMembers();
    }

    // The buffer of the assembled text, kept for reruns.
    plume::ActionBuffer& load(const std::string& text) {
        const std::string bytes = swf::assemble(text);
        buffers.emplace_back();
        buffers.back().assign(bytes.data(), int32_t(bytes.size()));
        return buffers.back();
    }
    void run(const std::string& text) { load(text).execute(&env); }
    // The text of every log line, in order.
    std::vector<std::string> logged() const {
        std::vector<std::string> out;
        for (const auto& line : host.lines)
            out.push_back(line.text);
        return out;
    }
    // What a script that leaves one value gives: it runs as `push "r"; SCRIPT; setvariable`.
    plume::ASValue result(const std::string& script) {
        run("push \"r\"; " + script + "; setvariable");
        return variable("r");
    }
    plume::ASValue variable(const char* name) {
        return env.getVariable(plume::String(name), plume::WithStack());
    }

    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::smart_ptr<plume::ASObject> target{new plume::ASObject(player.get())};
    plume::ASEnvironment env{player.get()};
    std::deque<plume::ActionBuffer> buffers; // stays where it is while more are loaded
};

// A script that leaves one value, and the text or number it should be; the suites are instantiated by
// each group of actions and methods.
struct TextCase {
    const char* script;
    const char* expected;
};
struct NumberCase {
    const char* script;
    double expected; // NaN: NaN expected
};
class AS2TextTest : public AS2Test, public ::testing::WithParamInterface<TextCase> {};
class AS2NumberTest : public AS2Test, public ::testing::WithParamInterface<NumberCase> {};

} // namespace plumetest
