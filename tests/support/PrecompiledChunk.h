#pragma once

#include <lua.hpp>

#include <string>

namespace testsupport {

// The source compiled and dumped by a plain Lua state of the test's own: the bytes of a precompiled
// chunk, as a script file or a script's loader might be handed them.
inline std::string PrecompiledChunk(const char* source) {
    lua_State* state = luaL_newstate();
    luaL_loadstring(state, source);
    std::string bytes;
    lua_dump(
        state,
        [](lua_State*, const void* data, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &bytes);
    lua_close(state);
    return bytes;
}

} // namespace testsupport
