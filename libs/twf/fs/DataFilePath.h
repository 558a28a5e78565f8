#pragma once

#include <cstddef>

// The full path of a data file as the framework's file system resolves it (the extra data directories
// first, then the bundle): flag 0 for reading, any other flag for writing. The path goes into the
// caller's buffer of `bufferSize` bytes, which is returned; a path that does not fit leaves it empty,
// so that a cut path never names another file. A missing file shows only when the path is opened.
char* GetDataFilePath(const char* name, int flag, char* buffer, size_t bufferSize);
