#pragma once

#include "plume/ASValue.h"
#include "plume/base/String.h"

#include <cstdint>

namespace plume {

// The process-wide built-in member tables, by index.
enum BuiltinTable {
    BUILTIN_OBJECT = 0, // every object, before its own members: the host's natives
    BUILTIN_MOVIE_CLIP = 1,
    BUILTIN_NUMBER = 2,
    BUILTIN_BOOLEAN = 3,
    BUILTIN_STRING = 4,
    BUILTIN_NATIVE_FUNCTION = 5,
    BUILTIN_SCRIPT_FUNCTION = 6,
    BUILTIN_AS3_FUNCTION = 7,
    BUILTIN_TEXT_FIELD = 8,
    BUILTIN_ARRAY = 9,
    BUILTIN_TABLE_COUNT = 10,
};

// Stores a native under a name (compared without case) in table 0, replacing one of the same name.
void registerNative(const char* name, NativeFunction native);
// One bit a table for each value of the low bits of its names' case-insensitive hashes, which the
// strings keep: most names an object is asked for are not built in, and a clear bit says so at once.
constexpr int kBuiltinFilterBits = 1024;
constexpr int kBuiltinFilterWordBits = 64;
extern uint64_t builtinFilters[BUILTIN_TABLE_COUNT][kBuiltinFilterBits / kBuiltinFilterWordBits];
// Changes with every change of the tables, so that what a member cache saw of them is checked at once.
extern uint32_t builtinTablesStamp;
// The lookup behind a set bit.
bool findBuiltinMember(int table, const String& name, ASValue* out);

// Copies the value of a name out of a table (when `out` is given); false when the table or the name
// is missing.
inline bool getBuiltinMember(int table, const String& name, ASValue* out) {
    if (table < 0 || table >= BUILTIN_TABLE_COUNT) return false;
    const int bit = int(uint32_t(name.hashNoCase()) % kBuiltinFilterBits);
    if (!((builtinFilters[table][bit / kBuiltinFilterWordBits] >> (bit % kBuiltinFilterWordBits)) & 1))
        return false;
    return findBuiltinMember(table, name, out);
}
// Stores a value in a table, replacing one of the same name.
void setBuiltinMember(int table, const char* name, const ASValue& value);
// Fills the tables this library provides: the every-object, number, boolean and string methods, "call"
// of native and script functions, the movie clip methods of the clip's own interface, the Array methods.
void buildBuiltinMemberTables();
// Frees every table and the process-wide permanent strings.
void clearNatives();

} // namespace plume
