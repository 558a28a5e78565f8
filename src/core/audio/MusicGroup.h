#pragma once

#include "core/constants/ConstantsTable.h"

#include <cstdint>

// The sound group that music plays in.
inline int32_t musicGroup() {
    return ConstantsTable::GetInstance().Get(ConstantId::MusicGroup).GetInt();
}
