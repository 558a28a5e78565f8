#include "game/scripting/ScriptSandbox.h"

#include "game/scripting/LuaLimits.h"
#include "game/scripting/ScriptPatterns.h"

#include <initializer_list>
#include <lua.hpp>

// These are Lua C functions: their frames hold nothing that a Lua error, which leaves by longjmp,
// would have to destroy.
namespace {

constexpr char kBinaryRefused[] = "precompiled chunks are refused: scripts run from source text only";
constexpr char kDefaultLoadName[] = "=(load)";
// The reader's own slot, above load's function and chunk name, for the piece it hands the compiler.
constexpr int kPieceSlot = 3;

int LoadResult(lua_State* state, int status) {
    if (status == 0) return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

int LoadSourceString(lua_State* state) {
    size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const char* name = luaL_optstring(state, 2, text);
    if (IsPrecompiledChunk(text, size)) {
        lua_pushnil(state);
        lua_pushstring(state, kBinaryRefused);
        return 2;
    }
    return LoadResult(state, luaL_loadbuffer(state, text, size, name));
}

struct PieceReader {
    bool first = true;
};

// Calls load's function for the next piece; the first piece decides whether the chunk is source text.
const char* ReadPiece(lua_State* state, void* data, size_t* size) {
    PieceReader& reader = *static_cast<PieceReader*>(data);
    luaL_checkstack(state, 2, "too many nested functions");
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(state, -1)) luaL_error(state, "reader function must return a string");
    lua_replace(state, kPieceSlot);
    const char* piece = lua_tolstring(state, kPieceSlot, size);
    if (reader.first && *size > 0) {
        reader.first = false;
        if (IsPrecompiledChunk(piece, *size)) luaL_error(state, "%s", kBinaryRefused);
    }
    return piece;
}

int LoadSourcePieces(lua_State* state) {
    const char* name = luaL_optstring(state, 2, kDefaultLoadName);
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_settop(state, kPieceSlot);
    PieceReader reader;
    return LoadResult(state, lua_load(state, ReadPiece, &reader, name));
}

// string.rep, held to the memory cap before it starts: an empty or huge repetition would otherwise
// run for as long as its count in one C loop, where no instruction is counted.
int RepeatWithinCap(lua_State* state) {
    size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const lua_Integer count = luaL_checkinteger(state, 2);
    if (count <= 0 || size == 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    if (size > LuaLimits::kMemoryCap / size_t(count))
        return luaL_error(state, "string.rep: result too large");
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (lua_Integer i = 0; i < count; ++i)
        luaL_addlstring(&buffer, text, size);
    luaL_pushresult(&buffer);
    return 1;
}

void SetLibraryField(lua_State* state, int table, const char* name, lua_CFunction function) {
    if (function)
        lua_pushcfunction(state, function);
    else
        lua_pushnil(state);
    lua_setfield(state, table, name);
}

} // namespace

bool IsPrecompiledChunk(const char* bytes, size_t size) {
    return size > 0 && bytes[0] == LUA_SIGNATURE[0];
}

void RestrictBaseLibraries(lua_State* state) {
    // Files of the machine, and userdata whose collection would run script code inside the host's
    // own frames.
    for (const char* name : {"dofile", "loadfile", "newproxy"})
        SetLibraryField(state, LUA_GLOBALSINDEX, name, nullptr);
    SetLibraryField(state, LUA_GLOBALSINDEX, "loadstring", LoadSourceString);
    SetLibraryField(state, LUA_GLOBALSINDEX, "load", LoadSourcePieces);
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    const int strings = lua_gettop(state);
    SetLibraryField(state, strings, "dump", nullptr);
    SetLibraryField(state, strings, "rep", RepeatWithinCap);
    ReplacePatternFunctions(state, strings);
    lua_pop(state, 1);
}
