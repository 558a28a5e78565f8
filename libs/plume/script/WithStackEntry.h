#pragma once

#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"
#include "plume/script/ASObject.h"

#include <cstdint>

namespace plume {

// One open `with` block: its object (none when the value was not one) and where the block ends.
struct WithStackEntry {
    smart_ptr<ASObject> object;
    int32_t blockEnd = 0;
};

using WithStack = array<WithStackEntry>;

} // namespace plume
