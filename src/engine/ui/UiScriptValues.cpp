/*
 * Builds script values from the interface's plain ones: an array is made of objects, and an object
 * of single values, all on the player passed in.
 */
#include "engine/ui/UiScriptValues.h"

#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"

plume::ASValue ToScriptValue(const UiValue& value) {
    switch (value.GetKind()) {
    case UiValue::Kind::Boolean:
        return plume::ASValue(value.GetBoolean());
    case UiValue::Kind::Text:
        return plume::ASValue(value.GetText().c_str());
    case UiValue::Kind::Number:
        // Numbers leave the switch for the return at the end, so every path returns a value.
        break;
    }
    return plume::ASValue(value.GetNumber());
}

plume::ASValue ToScriptObject(const UiRecord& record, plume::Player* player) {
    auto* object = new plume::ASObject(player);
    // Wraps the same object that the loop fills, so members set afterwards are in the returned
    // value.
    const plume::ASValue made(object);
    for (const auto& member : record.GetMembers())
        object->setMember(plume::String(member.first.c_str()), ToScriptValue(member.second));
    return made;
}

plume::ASValue ToScriptArray(const std::vector<UiRecord>& records, plume::Player* player) {
    plume::ASArray* array = plume::ASArray::create(player);
    const plume::ASValue made(array);
    // Keeps the records' order; no records give an empty array.
    for (const UiRecord& record : records)
        array->push(ToScriptObject(record, player));
    return made;
}
