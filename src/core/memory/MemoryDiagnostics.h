#pragma once

// Switches of the allocator's memory diagnostics, set by the launch options.
void SetTrackMemory(bool on);
bool GetTrackMemory();
void SetRecordStack(bool on);
bool GetRecordStack();
