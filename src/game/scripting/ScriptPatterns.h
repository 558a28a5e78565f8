#pragma once

struct lua_State;

// The string library's pattern functions (find, match, gmatch and its old name gfind, gsub) as Lua
// 5.1 has them, with their matching counted against the call's instruction budget and nested no
// deeper than kMaxMatchDepth. Lua's own matcher backtracks in C, where no instruction is counted, for
// as long as a pattern asks (".-.-.-.-b" over a few thousand bytes takes years), and recurses once for
// each repeated item, past any thread's stack.
constexpr int kMaxMatchDepth = 200;

// Replaces those functions in the string library's table at that stack index.
void ReplacePatternFunctions(lua_State* state, int strings);
