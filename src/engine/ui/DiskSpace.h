#pragma once

#include <cstdint>

// Whether the library folder has at least the constant FreeDiskSpaceMB of megabytes free.
bool HasEnoughDiskSpace();
// Free megabytes of the file system holding the path; -1 when it cannot be asked.
int64_t GetFreeMegabytes(const char* path);
