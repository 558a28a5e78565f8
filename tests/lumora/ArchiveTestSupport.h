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

// A memory file seen only through reads, as a file that cannot be mapped is; it counts the reads.
class CReadsOnlyFile : public lumora::io::CMemoryReadFile {
public:
    explicit CReadsOnlyFile(const std::string& bytes)
        : CMemoryReadFile(copyOf(bytes), static_cast<int32_t>(bytes.size()), "pack.zip", true) {}

    int32_t read(void* buffer, int32_t count) override {
        ++reads;
        return CMemoryReadFile::read(buffer, count);
    }
    const void* getMemoryPointer(int32_t*) const override { return nullptr; }
    bool isMemoryFile() const override { return false; }

    int reads = 0;

private:
    static const char* copyOf(const std::string& bytes) {
        char* copy = new char[bytes.size() + 1];
        std::memcpy(copy, bytes.data(), bytes.size());
        return copy;
    }
};

} // namespace lumoratest
