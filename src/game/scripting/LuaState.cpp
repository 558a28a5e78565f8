/*
 * Opens a Lua state through limits_, which is constructed before state_, and closes it when owned.
 */
#include "game/scripting/LuaState.h"

#include <lua.hpp>

namespace {

int IgnorePanic(lua_State*) {
    return 0;
}

} // namespace

LuaState::LuaState() : state_(limits_.Open()), ownsState_(true) {
    if (state_) lua_atpanic(state_, IgnorePanic);
}

LuaState::~LuaState() {
    if (ownsState_ && state_) lua_close(state_);
}
