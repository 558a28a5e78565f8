/*
 * Holds the process-wide tables of built-in members and a bit filter that lets failed lookups end
 * early. A store makes its table on first use, sets the value, moves the stamp and marks the
 * name's filter bit; the inline getter tests that bit and comes here only when it is set. Clearing
 * empties tables, filter and strings together, and the next store starts afresh.
 */
#include "plume/player/Natives.h"

#include "plume/as2/GlobalFunctions.h"
#include "plume/as2/MovieClipMethods.h"
#include "plume/as2/TextFieldMethods.h"
#include "plume/base/Hash.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "plume/script/BuiltinCall.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/PermanentStringCache.h"
#include "plume/script/StringMethods.h"

namespace plume {

namespace {

using BuiltinMembers = hash<StringI, ASValue, stringi_hash_functor>;

BuiltinMembers* tables[BUILTIN_TABLE_COUNT] = {};

// Must stay the same formula as in getBuiltinMember, or stored names would be reported missing. A
// hash of 1154 gives bit 130, which is bit 2 of word 2 in the table's filter.
int filterBit(const String& name) {
    return int(uint32_t(name.hashNoCase()) % kBuiltinFilterBits);
}

BuiltinMembers& tableAt(int table) {
    if (!tables[table]) tables[table] = new (allocate(sizeof(BuiltinMembers))) BuiltinMembers;
    return *tables[table];
}

} // namespace

uint64_t builtinFilters[BUILTIN_TABLE_COUNT][kBuiltinFilterBits / kBuiltinFilterWordBits] = {};
uint32_t builtinTablesStamp = 0;

void setBuiltinMember(int table, const char* name, const ASValue& value) {
    const StringI key(name ? name : "");
    tableAt(table).set(key, value);
    ++builtinTablesStamp;
    const int bit = filterBit(key);
    builtinFilters[table][bit / kBuiltinFilterWordBits] |= uint64_t(1) << (bit % kBuiltinFilterWordBits);
}

void registerNative(const char* name, NativeFunction native) {
    setNative(BUILTIN_OBJECT, name, native);
}

// Names can share a filter bit, so a set bit proves nothing and the table itself decides.
bool findBuiltinMember(int table, const String& name, ASValue* out) {
    if (table < 0 || table >= BUILTIN_TABLE_COUNT || !tables[table]) return false;
    if (tables[table]->empty()) return false;
    const int index = tables[table]->find_index(name);
    if (index < 0) return false;
    if (out) *out = tables[table]->entryAt(index).value;
    return true;
}

void buildBuiltinMemberTables() {
    buildObjectMethodTables();
    buildStringMethods();
    setNative(BUILTIN_NATIVE_FUNCTION, "call", &nativeFunctionCall);
    setNative(BUILTIN_SCRIPT_FUNCTION, "call", &scriptFunctionCall);
    setNative(BUILTIN_AS3_FUNCTION, "call", &as3FunctionCall);
    buildMovieClipMethods();
    buildTextFieldMethods();
    buildArrayMethods();
}

void clearNatives() {
    for (BuiltinMembers*& table : tables) {
        if (!table) continue;
        // The table was built in raw memory from allocate, so its destructor is called by hand
        // before the same size is given back.
        table->~BuiltinMembers();
        deallocate(table, sizeof(BuiltinMembers));
        table = nullptr;
    }
    // The stamp moves on instead of returning to 0, so a cache filled before the clear sees a
    // difference.
    ++builtinTablesStamp;
    for (auto& filter : builtinFilters)
        for (uint64_t& word : filter)
            word = 0;
    processStrings().clear();
}

} // namespace plume
