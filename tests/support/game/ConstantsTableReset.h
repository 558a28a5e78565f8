#pragma once

#include "core/constants/ConstantsTable.h"

// Empties the process's constants table when it goes: a game started in a test loads them, and the
// next test of the process starts, as the process does, without them.
struct ConstantsTableReset {
    ConstantsTableReset() = default;
    ConstantsTableReset(const ConstantsTableReset&) = delete;
    ConstantsTableReset& operator=(const ConstantsTableReset&) = delete;
    ~ConstantsTableReset() { ConstantsTable::GetInstance().Clear(); }
};
