#pragma once

#include "engine/ui/UiRecord.h"
#include "plume/ASValue.h"

#include <vector>

namespace plume {
class Player;
}

// Records made afresh on a movie's player for one call: an object with the members in order, an array
// of such objects.
plume::ASValue ToScriptValue(const UiValue& value);
plume::ASValue ToScriptObject(const UiRecord& record, plume::Player* player);
plume::ASValue ToScriptArray(const std::vector<UiRecord>& records, plume::Player* player);
