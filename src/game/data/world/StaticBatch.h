#pragma once

// The scene's static batch: the constants' switch, and the process-wide rebuild request, which the
// next rendered frame answers once however many arrive.
bool IsStaticBatchingOn();
void RequestBatchUpdate();
bool IsBatchUpdateRequested();
void ClearBatchUpdateRequest();
