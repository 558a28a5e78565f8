#pragma once
// A FlashFX on a contract movie served by a recording host, with the library's tables built.
#include "plume/ASValue.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "support/ContractMovie.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// What a contract movie's methods recorded, in order (an empty string argument as "").
inline std::vector<std::string> contractCalls(const plume::RenderFX& movie) {
    std::vector<std::string> out;
    if (!movie.getPlayer()) return out;
    plume::ASValue global(movie.getPlayer()->getGlobal()), list;
    if (!global.getMember(plume::String("calls"), &list) || !list.toObject()) return out;
    plume::ASValue length;
    list.getMember(plume::String("length"), &length);
    for (int i = 0; i < int(length.toNumber()); ++i) {
        plume::ASValue item;
        list.getMember(plume::String(std::to_string(i).c_str()), &item);
        out.push_back(item.toString());
    }
    return out;
}

// An argument of a recorded call of a contract movie, as the method received it (undefined when
// there is no such call or argument).
inline plume::ASValue contractCallArgument(const plume::RenderFX& movie, int call, int argument) {
    plume::ASValue value;
    if (!movie.getPlayer()) return value;
    plume::ASValue global(movie.getPlayer()->getGlobal()), list, arguments;
    if (!global.getMember(plume::String("callArguments"), &list) || !list.toObject()) return value;
    if (!list.getMember(plume::String(std::to_string(call).c_str()), &arguments) || !arguments.toObject())
        return value;
    arguments.getMember(plume::String(std::to_string(argument).c_str()), &value);
    return value;
}

// A member of an argument's object, as text ("undefined" when it has none).
inline std::string contractMemberText(const plume::ASValue& object, const char* name) {
    plume::ASValue member;
    if (!object.toObject() || !object.getMember(plume::String(name), &member)) return "undefined";
    return member.toString();
}

class MovieObjectTest : public ::testing::Test {
protected:
    MovieObjectTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    ~MovieObjectTest() override {
        fx.reset();
        plume::clearNatives();
        plume::clearStandardMembers();
    }

    void load(const std::vector<testsupport::ContractClip>& clips) {
        host.addFile("contract.swf", testsupport::contractMovie(clips));
        fx->load("contract.swf");
        ASSERT_TRUE(fx->getRootHandle().isValid());
        fx->update(0);
    }
    void touch(float x, float y, bool pressed) { fx->onReceiveCursorState({x, y, pressed}, 0); }

    std::vector<std::string> calls() const { return contractCalls(*fx); }

    testsupport::PlumeRecordingHost host;
    std::unique_ptr<plume::FlashFX> fx = std::make_unique<plume::FlashFX>();
};

} // namespace testsupport
