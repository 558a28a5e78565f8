#include "game/scripting/LuaState.h"

#include "core/memory/LibraryHooks.h"

#include <lua.hpp>

namespace {

int IgnorePanic(lua_State*) {
    return 0;
}

} // namespace

LuaState::LuaState() : state_(lua_newstate(LuaAlloc, nullptr)), ownsState_(true) {
    if (state_) lua_atpanic(state_, IgnorePanic);
}

LuaState::~LuaState() {
    if (ownsState_ && state_) lua_close(state_);
}
