/*
 * Matches Lua patterns by backtracking and builds find, match, gmatch and gsub on that one
 * matcher. Match guards the nesting depth and hands over to MatchHere, which walks the pattern and
 * calls Match again, through the expand and capture helpers, wherever it may have to come back and
 * try another way. A MatchState in the caller's frame carries the subject, the captures and the
 * steps not yet charged. An entry point runs Start first, resets the level before an attempt, and
 * calls Settle once matching is over. A null result means no match, while a malformed pattern
 * raises a Lua error.
 */
#include "game/scripting/ScriptPatterns.h"

#include "game/scripting/LuaLimits.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <lua.hpp>

// Lua C functions with the library's own semantics and messages. Their frames hold nothing that a Lua
// error, which leaves by longjmp, would have to destroy.
namespace {

constexpr char kEscape = '%';
constexpr char kSpecials[] = "^$*+?.([%-";
// Both markers are negative, so they cannot be taken for a real length, which is zero or more.
constexpr ptrdiff_t kCaptureUnfinished = -1;
constexpr ptrdiff_t kCapturePosition = -2;
// A step is one pattern item tried at one place of the subject, about an instruction's time; they are
// charged to the budget this many at a time.
constexpr int64_t kStepsPerCharge = LuaLimits::kHookInterval;
// memchr and memcmp go through this many bytes in a step's time.
constexpr size_t kBytesPerStep = 64;

struct Capture {
    const char* start;
    ptrdiff_t length;
};

// Start leaves captures unset: only the entries below level mean anything. depth counts the Match
// calls now open, and unpaid the steps taken since the last charge.
struct MatchState {
    const char* subject;
    const char* subjectEnd;
    lua_State* state;
    int level;
    int depth;
    int64_t unpaid;
    Capture captures[LUA_MAXCAPTURES];
};

// The ctype functions take only unsigned char values or EOF. Where char is signed, the byte 0xE9
// would reach them as -23, and the ranges of a bracket class would compare wrongly.
unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

void Start(MatchState& ms, lua_State* state, const char* subject, size_t size) {
    ms.subject = subject;
    ms.subjectEnd = subject + size;
    ms.state = state;
    ms.level = 0;
    ms.depth = 0;
    ms.unpaid = 0;
}

// Charges a remainder below kStepsPerCharge as well, so the entry points call it when their
// matching ends; without that, a short match would cost nothing.
void Settle(MatchState& ms) {
    const int64_t steps = ms.unpaid;
    ms.unpaid = 0;
    LuaLimits::Spend(ms.state, steps);
}

void Step(MatchState& ms, int64_t steps = 1) {
    ms.unpaid += steps;
    if (ms.unpaid >= kStepsPerCharge) Settle(ms);
}

// The extra one makes even a short run cost something: 0 bytes take 1 step, 130 bytes take 1 + 2 =
// 3.
void StepOverBytes(MatchState& ms, size_t bytes) {
    Step(ms, 1 + int64_t(bytes / kBytesPerStep));
}

// index is the digit's character: '1' becomes 0, and '0' becomes -1 and is refused. A capture
// still open has no length yet, so "(a%1)" is an error too.
int CheckCapture(MatchState& ms, int index) {
    index -= '1';
    if (index < 0 || index >= ms.level || ms.captures[index].length == kCaptureUnfinished)
        return luaL_error(ms.state, "invalid capture index");
    return index;
}

// Searches from the newest capture down, so brackets nest: in "(a(b)c)" the first ')' closes
// capture 1, and the second, finding 1 closed, closes capture 0.
int CaptureToClose(MatchState& ms) {
    for (int level = ms.level - 1; level >= 0; --level)
        if (ms.captures[level].length == kCaptureUnfinished) return level;
    return luaL_error(ms.state, "invalid pattern capture");
}

// Returns the place just past one single-character item, where a repetition mark may stand: for
// "%a+" that is the '+'. p must not be at the pattern's end, because the terminator would be
// stepped over; MatchHere deals with '\0' before it gets here.
const char* ClassEnd(MatchState& ms, const char* p) {
    switch (*p++) {
    case kEscape:
        if (*p == '\0') luaL_error(ms.state, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^') ++p;
        // The test comes after the first member, so a ']' right after '[' or '[^' is a member:
        // "[]]" is the class holding ']'. An escaped character is skipped whole, which lets "%]"
        // stand inside.
        do {
            if (*p == '\0') luaL_error(ms.state, "malformed pattern (missing ']')");
            if (*(p++) == kEscape && *p != '\0') ++p;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// The lower-case letter picks the test and an upper-case one turns it round, so %D is a non-digit.
// A character that names no class stands for itself and returns before that: "%." matches only a
// dot.
bool MatchClass(int c, int cl) {
    bool result;
    switch (std::tolower(cl)) {
    case 'a':
        result = std::isalpha(c);
        break;
    case 'c':
        result = std::iscntrl(c);
        break;
    case 'd':
        result = std::isdigit(c);
        break;
    case 'l':
        result = std::islower(c);
        break;
    case 'p':
        result = std::ispunct(c);
        break;
    case 's':
        result = std::isspace(c);
        break;
    case 'u':
        result = std::isupper(c);
        break;
    case 'w':
        result = std::isalnum(c);
        break;
    case 'x':
        result = std::isxdigit(c);
        break;
    case 'z':
        result = c == 0;
        break;
    default:
        return cl == c;
    }
    return std::isupper(cl) ? !result : result;
}

// p is the class's '[', last its ']'.
bool MatchBracketClass(int c, const char* p, const char* last) {
    // found is the answer on a hit. '^' flips it, and running off the end gives the opposite, so
    // one loop serves both kinds of class.
    bool found = true;
    if (p[1] == '^') {
        found = false;
        ++p;
    }
    while (++p < last) {
        if (*p == kEscape) {
            ++p;
            if (MatchClass(c, Byte(*p))) return found;
        } else if (p[1] == '-' && p + 2 < last) {
            // p lands on the range's upper end, so the next round goes on after it. The condition
            // p + 2 < last keeps a '-' before the closing ']' literal: "[a-]" holds 'a' and '-'.
            p += 2;
            if (Byte(p[-2]) <= c && c <= Byte(*p)) return found;
        } else if (Byte(*p) == c) {
            return found;
        }
    }
    return !found;
}

// The caller checks first that the subject still has a byte to test, since '.' accepts whatever it
// is given.
bool SingleMatch(int c, const char* p, const char* classEnd) {
    switch (*p) {
    case '.':
        return true;
    case kEscape:
        return MatchClass(c, Byte(p[1]));
    case '[':
        return MatchBracketClass(c, p, classEnd - 1);
    default:
        return Byte(*p) == c;
    }
}

const char* Match(MatchState& ms, const char* s, const char* p);

// The subject ends in the zero byte of every Lua string, which no balance or class marker is.
const char* MatchBalance(MatchState& ms, const char* s, const char* p) {
    if (p[0] == '\0' || p[1] == '\0') luaL_error(ms.state, "unbalanced pattern");
    if (*s != *p) return nullptr;
    const char open = p[0];
    const char close = p[1];
    int depth = 1;
    while (++s < ms.subjectEnd) {
        Step(ms);
        // close is tested before open, so equal markers, as in "%b''", end at the next one. With
        // "(a(b)c)" the depth goes 1, 2, 1, 0 and the result is the place after the last ')'.
        if (*s == close) {
            if (--depth == 0) return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// Takes as many as fit, then gives them back one at a time until the rest of the pattern matches.
// "a*ab" on "aaab" takes three, fails on "b", and succeeds with two. Zero is tried as well; for
// '+' the caller has already consumed the one that is required.
const char* MaxExpand(MatchState& ms, const char* s, const char* p, const char* classEnd) {
    ptrdiff_t count = 0;
    while (s + count < ms.subjectEnd && SingleMatch(Byte(s[count]), p, classEnd)) {
        Step(ms);
        ++count;
    }
    for (; count >= 0; --count)
        if (const char* result = Match(ms, s + count, classEnd + 1)) return result;
    return nullptr;
}

// Tries the rest of the pattern before taking another character, so the shortest run wins: "<.->"
// on "<a><b>" stops at the first '>'. There is no Step here because each Match call takes one.
const char* MinExpand(MatchState& ms, const char* s, const char* p, const char* classEnd) {
    for (;;) {
        if (const char* result = Match(ms, s, classEnd + 1)) return result;
        if (s >= ms.subjectEnd || !SingleMatch(Byte(*s), p, classEnd)) return nullptr;
        ++s;
    }
}

// The capture is opened before the rest is matched and taken back if that fails, so that the next
// alternative finds the level as it was.
const char* StartCapture(MatchState& ms, const char* s, const char* p, ptrdiff_t what) {
    const int level = ms.level;
    if (level >= LUA_MAXCAPTURES) luaL_error(ms.state, "too many captures");
    ms.captures[level].start = s;
    ms.captures[level].length = what;
    ms.level = level + 1;
    const char* result = Match(ms, s, p);
    if (!result) --ms.level;
    return result;
}

// On failure the capture is opened again, so a shorter run can close it elsewhere: "(a*)ab" on
// "aaab" closes it at length 3, reopens it, then closes it at 2.
const char* EndCapture(MatchState& ms, const char* s, const char* p) {
    const int level = CaptureToClose(ms);
    ms.captures[level].length = s - ms.captures[level].start;
    const char* result = Match(ms, s, p);
    if (!result) ms.captures[level].length = kCaptureUnfinished;
    return result;
}

const char* MatchCapture(MatchState& ms, const char* s, int index) {
    index = CheckCapture(ms, index);
    const size_t length = size_t(ms.captures[index].length);
    StepOverBytes(ms, length);
    // The length check comes first, because memcmp could otherwise read past the subject's end.
    if (size_t(ms.subjectEnd - s) >= length && std::memcmp(ms.captures[index].start, s, length) == 0)
        return s + length;
    return nullptr;
}

// The pattern from p on at s; each repetition and capture goes one call deeper, the rest loops.
const char* MatchHere(MatchState& ms, const char* s, const char* p) {
    for (;;) {
        Step(ms);
        switch (*p) {
        case '(':
            if (p[1] == ')') return StartCapture(ms, s, p + 2, kCapturePosition);
            return StartCapture(ms, s, p + 1, kCaptureUnfinished);
        case ')':
            return EndCapture(ms, s, p + 1);
        case '\0':
            return s;
        case '$':
            // '$' is an anchor only as the pattern's last character; elsewhere it is matched as
            // itself below.
            if (p[1] == '\0') return s == ms.subjectEnd ? s : nullptr;
            break;
        case kEscape:
            if (p[1] == 'b') {
                s = MatchBalance(ms, s, p + 2);
                if (!s) return nullptr;
                p += 4;
                continue;
            }
            if (p[1] == 'f') {
                p += 2;
                if (*p != '[') luaL_error(ms.state, "missing '[' after '%%f' in pattern");
                const char* classEnd = ClassEnd(ms, p);
                // A frontier needs the byte before s outside the class and the byte at s inside
                // it. Both edges of the subject count as a zero byte, so "%f[%a]" can match at the
                // very start and "%f[%A]" at the very end.
                const char previous = s == ms.subject ? '\0' : s[-1];
                if (MatchBracketClass(Byte(previous), p, classEnd - 1) ||
                    !MatchBracketClass(Byte(*s), p, classEnd - 1))
                    return nullptr;
                p = classEnd;
                continue;
            }
            if (std::isdigit(Byte(p[1]))) {
                s = MatchCapture(ms, s, Byte(p[1]));
                if (!s) return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        const char* classEnd = ClassEnd(ms, p);
        const bool matches = s < ms.subjectEnd && SingleMatch(Byte(*s), p, classEnd);
        switch (*classEnd) {
        case '?':
            // The way that takes the character is tried first, one call deeper. The way without it
            // stays in this loop and adds no depth.
            if (matches)
                if (const char* result = Match(ms, s + 1, classEnd + 1)) return result;
            p = classEnd + 1;
            continue;
        case '*':
            return MaxExpand(ms, s, p, classEnd);
        case '+':
            return matches ? MaxExpand(ms, s + 1, p, classEnd) : nullptr;
        case '-':
            return MinExpand(ms, s, p, classEnd);
        default:
            if (!matches) return nullptr;
            ++s;
            p = classEnd;
        }
    }
}

const char* Match(MatchState& ms, const char* s, const char* p) {
    // The depth is the number of calls not yet returned, so a long run of plain items does not add
    // to it. An error skips the decrement, but the MatchState is then abandoned with its frame.
    if (++ms.depth > kMaxMatchDepth) luaL_error(ms.state, "pattern too complex");
    const char* result = MatchHere(ms, s, p);
    --ms.depth;
    return result;
}

void PushCapture(MatchState& ms, int index, const char* s, const char* e) {
    // Without captures, index 0 stands for the whole match, so "%1" in a replacement then works
    // like "%0".
    if (index >= ms.level) {
        if (index != 0) luaL_error(ms.state, "invalid capture index");
        lua_pushlstring(ms.state, s, size_t(e - s));
        return;
    }
    const ptrdiff_t length = ms.captures[index].length;
    if (length == kCaptureUnfinished) luaL_error(ms.state, "unfinished capture");
    // An empty capture "()" gives its place in the subject, counted from 1, instead of text.
    if (length == kCapturePosition)
        lua_pushinteger(ms.state, ms.captures[index].start - ms.subject + 1);
    else
        lua_pushlstring(ms.state, ms.captures[index].start, size_t(length));
}

// The captures, or the whole match from s to e when the pattern has none and s is given.
int PushCaptures(MatchState& ms, const char* s, const char* e) {
    // find passes null for s, since its two positions already describe the match; otherwise a
    // pattern without captures yields the whole match as its one value.
    const int count = ms.level == 0 && s ? 1 : ms.level;
    luaL_checkstack(ms.state, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushCapture(ms, i, s, e);
    return count;
}

const char* FindPlain(MatchState& ms, const char* s, size_t size, const char* part, size_t partSize) {
    if (partSize == 0) return s;
    if (partSize > size) return nullptr;
    const size_t rest = partSize - 1;
    // left counts the places where part can still start: 10 bytes and a part of 3 leave 8. memchr
    // looks only at those, so the comparison after a hit stays within the subject.
    size_t left = size - rest;
    while (left > 0) {
        const char* first = static_cast<const char*>(std::memchr(s, *part, left));
        // Charged before the comparison, for the bytes scanned and the bytes about to be compared.
        StepOverBytes(ms, size_t(first ? first - s : ptrdiff_t(left)) + rest);
        if (!first) return nullptr;
        if (std::memcmp(first + 1, part + 1, rest) == 0) return first;
        left -= size_t(first + 1 - s);
        s = first + 1;
    }
    return nullptr;
}

// A position counted from 1, or back from the end when negative.
ptrdiff_t Position(lua_Integer position, size_t size) {
    // With size 5, -1 becomes 5 and -5 becomes 1; -10 becomes -4, which is returned as 0.
    if (position < 0) position += lua_Integer(size) + 1;
    return position >= 0 ? ptrdiff_t(position) : 0;
}

int FindOrMatch(lua_State* state, bool find) {
    size_t size = 0, patternSize = 0;
    const char* s = luaL_checklstring(state, 1, &size);
    const char* p = luaL_checklstring(state, 2, &patternSize);
    // init is an offset from 0. It is held between 0 and size, and size itself is allowed because
    // an empty match is still possible there.
    ptrdiff_t init = Position(luaL_optinteger(state, 3, 1), size) - 1;
    if (init < 0)
        init = 0;
    else if (size_t(init) > size)
        init = ptrdiff_t(size);
    MatchState ms;
    Start(ms, state, s, size);
    // The matcher reads a pattern up to its first zero byte, while FindPlain uses the full
    // patternSize.
    if (find && (lua_toboolean(state, 4) || !std::strpbrk(p, kSpecials))) {
        const char* found = FindPlain(ms, s + init, size - size_t(init), p, patternSize);
        Settle(ms);
        if (found) {
            lua_pushinteger(state, found - s + 1);
            // The position of the last byte, inclusive: a hit at offset 2 with 3 bytes gives 3 and
            // 5.
            lua_pushinteger(state, lua_Integer(found - s + ptrdiff_t(patternSize)));
            return 2;
        }
        lua_pushnil(state);
        return 1;
    }
    const bool anchored = *p == '^';
    if (anchored) ++p;
    const char* at = s + init;
    // at is compared before it moves on, so a subject of 3 bytes gets attempts at offsets 0 to 3,
    // the last at its end. An anchored pattern gets only the first.
    do {
        ms.level = 0;
        if (const char* end = Match(ms, at, p)) {
            Settle(ms);
            if (!find) return PushCaptures(ms, at, end);
            lua_pushinteger(state, at - s + 1);
            // end is one past the match, and its offset from 0 equals the last byte's position
            // from 1. An empty match at offset 2 gives 3 and 2.
            lua_pushinteger(state, end - s);
            return PushCaptures(ms, nullptr, nullptr) + 2;
        }
    } while (at++ < ms.subjectEnd && !anchored);
    Settle(ms);
    lua_pushnil(state);
    return 1;
}

int Find(lua_State* state) {
    return FindOrMatch(state, true);
}

int MatchFirst(lua_State* state) {
    return FindOrMatch(state, false);
}

// Upvalues 1 and 2 hold the subject and the pattern, and 3 the offset to go on from, the only one
// that changes between calls. '^' gets no special handling here and matches as itself.
int NextMatch(lua_State* state) {
    size_t size = 0;
    const char* s = lua_tolstring(state, lua_upvalueindex(1), &size);
    const char* p = lua_tostring(state, lua_upvalueindex(2));
    MatchState ms;
    Start(ms, state, s, size);
    for (const char* at = s + size_t(lua_tointeger(state, lua_upvalueindex(3))); at <= ms.subjectEnd; ++at) {
        ms.level = 0;
        if (const char* end = Match(ms, at, p)) {
            Settle(ms);
            lua_Integer next = end - s;
            if (end == at) ++next; // an empty match: on by one at least
            lua_pushinteger(state, next);
            lua_replace(state, lua_upvalueindex(3));
            return PushCaptures(ms, at, end);
        }
    }
    Settle(ms);
    // With no values returned, the loop variable is nil, which ends a generic for.
    return 0;
}

int MatchAll(lua_State* state) {
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    // Only the subject and the pattern may remain, so that with the 0 pushed next they become
    // upvalues 1, 2 and 3 in the order NextMatch reads them.
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, NextMatch, 3);
    return 1;
}

// The replacement string with its captures put in.
void AddReplacementText(MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e) {
    size_t size = 0;
    const char* text = lua_tolstring(ms.state, 3, &size);
    StepOverBytes(ms, size);
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != kEscape) {
            luaL_addchar(&buffer, text[i]);
            continue;
        }
        ++i; // the string's own zero byte follows a last '%'
        if (!std::isdigit(Byte(text[i]))) {
            luaL_addchar(&buffer, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(&buffer, s, size_t(e - s));
        } else {
            // '1' is capture 0. PushCapture leaves its value on top of the stack, and
            // luaL_addvalue takes it off again.
            PushCapture(ms, text[i] - '1', s, e);
            luaL_addvalue(&buffer);
        }
    }
}

void AddReplacement(MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e) {
    lua_State* state = ms.state;
    switch (lua_type(state, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        AddReplacementText(ms, buffer, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(state, 3);
        const int count = PushCaptures(ms, s, e);
        lua_call(state, count, 1);
        break;
    }
    case LUA_TTABLE:
        PushCapture(ms, 0, s, e);
        lua_gettable(state, 3);
        break;
    }
    // nil or false keeps the matched text as it was. Unless an error is raised, one value is left
    // on top for luaL_addvalue.
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        lua_pushlstring(state, s, size_t(e - s));
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    luaL_addvalue(&buffer);
}

int Substitute(lua_State* state) {
    size_t size = 0;
    const char* s = luaL_checklstring(state, 1, &size);
    const char* p = luaL_checkstring(state, 2);
    const int replacement = lua_type(state, 3);
    // The default is the number of places where a match can start, so it sets no real limit: "abc"
    // has 4, and replacing "" with "-" gives "-a-b-c-".
    const int most = luaL_optint(state, 4, int(size + 1));
    const bool anchored = *p == '^';
    if (anchored) ++p;
    luaL_argcheck(state,
                  replacement == LUA_TNUMBER || replacement == LUA_TSTRING || replacement == LUA_TFUNCTION ||
                      replacement == LUA_TTABLE,
                  3, "string/function/table expected");
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    MatchState ms;
    Start(ms, state, s, size);
    int count = 0;
    while (count < most) {
        // A successful match leaves its captures counted, so the level is cleared before the next
        // attempt.
        ms.level = 0;
        const char* end = Match(ms, s, p);
        if (end) {
            ++count;
            AddReplacement(ms, buffer, s, end);
        }
        // A match that took bytes is jumped over. After an empty match or none, one byte is copied
        // unchanged, which keeps the loop moving; at the subject's end there is none left and it
        // stops.
        if (end && end > s)
            s = end;
        else if (s < ms.subjectEnd)
            luaL_addchar(&buffer, *s++);
        else
            break;
        if (anchored) break;
    }
    Settle(ms);
    // Copies what the loop did not reach, as when the limit or the anchor stopped it early.
    luaL_addlstring(&buffer, s, size_t(ms.subjectEnd - s));
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    return 2;
}

const luaL_Reg kPatternFunctions[] = {
    {"find", Find}, {"match", MatchFirst}, {"gmatch", MatchAll}, {"gfind", MatchAll}, {"gsub", Substitute},
};

} // namespace

// strings must not be counted from the top of the stack, because the function pushed in the loop
// would shift it.
void ReplacePatternFunctions(lua_State* state, int strings) {
    for (const luaL_Reg& function : kPatternFunctions) {
        lua_pushcfunction(state, function.func);
        lua_setfield(state, strings, function.name);
    }
}
