/*
 * Looks the switch up in the constants table on each call, nonzero meaning on, and keeps the
 * request in one plain flag until cleared.
 */
#include "game/data/world/StaticBatch.h"

#include "core/constants/ConstantsTable.h"

namespace {

bool batchUpdateRequested = false;

} // namespace

bool IsStaticBatchingOn() {
    return ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0;
}

void RequestBatchUpdate() {
    batchUpdateRequested = true;
}

bool IsBatchUpdateRequested() {
    return batchUpdateRequested;
}

void ClearBatchUpdateRequest() {
    batchUpdateRequested = false;
}
