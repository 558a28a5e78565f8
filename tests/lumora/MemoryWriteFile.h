#pragma once

#include "lumora/io/IWriteFile.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace lumoratest {

// A write file that keeps what is written, up to its capacity (a full disk), and counts flushes.
class MemoryWriteFile : public lumora::io::IWriteFile {
public:
    int32_t write(const void* buffer, int32_t count) override {
        const size_t taken = std::min(static_cast<size_t>(count), capacity - bytes.size());
        bytes.append(static_cast<const char*>(buffer), taken);
        return static_cast<int32_t>(taken);
    }
    void flush() override { ++flushes; }
    bool seek(int32_t, bool) override { return false; }
    int32_t getPos() const override { return static_cast<int32_t>(bytes.size()); }
    const char* getFileName() const override { return "memory"; }
    const char* getFullPath() const override { return "memory"; }

    std::string bytes;
    size_t capacity = SIZE_MAX;
    int flushes = 0;
};

} // namespace lumoratest
