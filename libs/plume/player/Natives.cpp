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

// One bit a table for each value of the low bits of its names' case-insensitive hashes, which the
// strings keep: most names an object is asked for are not built in, and a clear bit says so at once.
constexpr int kFilterBits = 1024;
constexpr int kFilterWordBits = 64;
uint64_t filters[BUILTIN_TABLE_COUNT][kFilterBits / kFilterWordBits] = {};

int filterBit(const String& name) {
    return int(uint32_t(name.hashNoCase()) % kFilterBits);
}

bool mayHold(int table, const String& name) {
    const int bit = filterBit(name);
    return (filters[table][bit / kFilterWordBits] >> (bit % kFilterWordBits)) & 1;
}

BuiltinMembers& tableAt(int table) {
    if (!tables[table]) tables[table] = new (allocate(sizeof(BuiltinMembers))) BuiltinMembers;
    return *tables[table];
}

} // namespace

void setBuiltinMember(int table, const char* name, const ASValue& value) {
    const StringI key(name ? name : "");
    tableAt(table).set(key, value);
    const int bit = filterBit(key);
    filters[table][bit / kFilterWordBits] |= uint64_t(1) << (bit % kFilterWordBits);
}

void registerNative(const char* name, NativeFunction native) {
    setNative(BUILTIN_OBJECT, name, native);
}

bool getBuiltinMember(int table, const String& name, ASValue* out) {
    if (table < 0 || table >= BUILTIN_TABLE_COUNT || !tables[table]) return false;
    if (tables[table]->empty() || !mayHold(table, name)) return false;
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
        table->~BuiltinMembers();
        deallocate(table, sizeof(BuiltinMembers));
        table = nullptr;
    }
    for (auto& filter : filters)
        for (uint64_t& word : filter)
            word = 0;
    processStrings().clear();
}

} // namespace plume
