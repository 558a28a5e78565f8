#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/io/MemoryReadFile.h"

#include <cstring>
#include <string>

namespace lumoratest {

// A memory file that owns a copy of the bytes.
inline lumora::io::ReadFilePtr memoryFile(const std::string& bytes, const char* name = "archive") {
    char* copy = new char[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    return lumora::io::createMemoryReadFile(copy, static_cast<int32_t>(bytes.size()), name, true);
}

// Everything from the file's position to its end.
inline std::string readAll(lumora::io::IReadFile& file) {
    std::string out;
    char buffer[257];
    for (int32_t n; (n = file.read(buffer, sizeof(buffer))) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

} // namespace lumoratest
