#pragma once

#include "lumora/io/IWriteFile.h"

#include <string>

namespace lumoratest {

// A write file that keeps what is written, and counts flushes.
class MemoryWriteFile : public lumora::io::IWriteFile {
public:
    int32_t write(const void* buffer, int32_t count) override {
        bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
        return count;
    }
    void flush() override { ++flushes; }
    bool seek(int32_t, bool) override { return false; }
    int32_t getPos() const override { return static_cast<int32_t>(bytes.size()); }
    const char* getFileName() const override { return "memory"; }
    const char* getFullPath() const override { return "memory"; }

    std::string bytes;
    int flushes = 0;
};

} // namespace lumoratest
