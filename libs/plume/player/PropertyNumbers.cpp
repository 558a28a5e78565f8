/*
 * Reads and writes an object's properties by number. Both functions turn the number into a name
 * and the name into a standard member id, try the object's standard member first and fall back to
 * the member of that name.
 */
#include "plume/player/PropertyNumbers.h"

#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASObject.h"

namespace plume {

namespace {

// By the file format's property number.
const char* const kPropertyNames[] = {
    "_x",          "_y",     "_xscale",      "_yscale",    "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width", "_height",      "_rotation",  "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",   "_highquality", "_focusrect", "_soundbuftime", "@@ mystery",    "_xmouse",
    "_ymouse",
};

// Follows the table, whose 22 names make 0 to 21 valid.
constexpr int kPropertyCount = int(sizeof kPropertyNames / sizeof kPropertyNames[0]);

// Numbers below 0 count as invalid like those above the table: movie code cannot read before it.
bool isValid(int number) {
    return number >= 0 && number < kPropertyCount;
}

} // namespace

// The result is undefined from the start, so a bad number needs no further write.
void getPropertyByNumber(ASValue* result, ASObject* object, int number) {
    result->setUndefined();
    if (!isValid(number)) {
        logError("error: invalid property query, property number %d\n", number);
        return;
    }
    const String name(kPropertyNames[number]);
    // Number and id are not the same: property 20, "_xmouse", has id 19. Property 19 has no id and
    // goes straight to the lookup by name.
    const int id = getStandardMemberId(name);
    if (id != -1 && object->getStandardMember(id, result)) return;
    object->getMemberByName(name, result);
}

void setPropertyByNumber(ASObject* object, int number, const ASValue& value) {
    if (!isValid(number)) {
        logError("error: invalid setProperty, property number %d\n", number);
        return;
    }
    const String name(kPropertyNames[number]);
    const int id = getStandardMemberId(name);
    if (id != -1 && object->setStandardMember(id, value)) return;
    object->setMember(name, value);
}

} // namespace plume
