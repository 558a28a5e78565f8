#pragma once

#include "bdae/DatabaseWriter.h"

#include <cstdint>

namespace bdae {

// A particle effect: emitter "sheet_fx" of the kind under node "effect", one particle at a time from a
// zero box at the node, size 1 by 1, unturned, a 2 x 2 texture sheet starting at frame 2, long-lived.
SDatabaseSource sheetEffect(uint8_t emitterKind = 0);

} // namespace bdae
