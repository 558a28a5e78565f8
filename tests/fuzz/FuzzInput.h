#pragma once

#include "lumora/io/MemoryReadFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzzsupport {

// A read file over a copy of the fuzz input, which it owns.
inline lumora::io::ReadFilePtr inputFile(const uint8_t* data, size_t size, const char* name) {
    char* copy = new char[size + 1];
    if (size) std::memcpy(copy, data, size);
    return lumora::io::createMemoryReadFile(copy, static_cast<int32_t>(size), name, true);
}

inline std::string inputText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzzsupport

// The entry point libFuzzer calls, and the replay driver when there is no libFuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
