#pragma once

#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/base/RefCounted.h"
#include "plume/base/String.h"

#include <cstdint>

namespace plume {

// The numbered slots an ActionScript 3 record gives its objects: slot by name id, name id by text.
class TraitSlots : public RefCounted {
public:
    int slotOf(int nameId) const {
        int slot = -1;
        return slotOfName.get(nameId, &slot) ? slot : -1;
    }
    int nameIdOf(const String& name) const {
        int id = -1;
        return nameIdOfName.get(name, &id) ? id : -1;
    }

    hash<int, int> slotOfName;
    hash<String, int, string_hash_functor> nameIdOfName;
    int32_t slotCount = 0;
};

} // namespace plume
