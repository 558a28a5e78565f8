#pragma once

#include <cstddef>

struct lua_State;

// Takes out of the opened libraries what reaches past the script: dofile, loadfile and newproxy go,
// string.dump goes, load and loadstring compile source text only, and string.rep is held to the
// memory cap, its pattern functions to the instruction budget (ScriptPatterns.h). Lua 5.1 does not
// verify precompiled chunks, so running one can do anything.
void RestrictBaseLibraries(lua_State* state);

// A chunk that Lua would load as precompiled (it starts with the signature's escape byte).
bool IsPrecompiledChunk(const char* bytes, size_t size);
