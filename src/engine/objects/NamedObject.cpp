/*
 * Gives each new object a random identifier as its name.
 */
#include "engine/objects/NamedObject.h"

#include "core/ids/Guid.h"

NamedObject::NamedObject() {
    Guid identifier;
    identifier.GenerateRandomGuid();
    name_ = identifier.GetText();
}
