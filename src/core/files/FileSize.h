#pragma once

#include <cstdint>

// The size of a file as the engine's file system finds it (archives first, then plain files); 0 when
// it is found nowhere or there is no engine yet.
int32_t GetFileSize(const char* path);
