#pragma once

#include "zel/file/FileIOCallbacks.h"

#include <cstdint>
#include <string>

namespace zeltest {

// The engine's native file access replaced by one scripted file: every path opens it (unless told to
// fail), its end reports the given size, and reads stop after the given number of bytes, as a file
// that shrinks or breaks while it is read. The standard callbacks come back on destruction.
class ScriptedFileIO {
public:
    explicit ScriptedFileIO(std::string bytes);
    ~ScriptedFileIO();
    ScriptedFileIO(const ScriptedFileIO&) = delete;
    ScriptedFileIO& operator=(const ScriptedFileIO&) = delete;

    void ReportSize(int32_t size) { reportedSize_ = size; }
    void ReadOnly(int32_t bytes) { readable_ = bytes; }
    void FailOpen() { failOpen_ = true; }
    int32_t OpenFiles() const { return openFiles_; }

private:
    static int32_t Read(void* buffer, int32_t itemSize, int32_t count, void* handle);
    static int32_t Seek(void* handle, int32_t offset, int32_t origin);
    static int32_t Tell(void* handle);
    static void* Open(const char* path, int32_t mode);
    static void Close(void* handle);

    std::string bytes_;
    int32_t reportedSize_;
    int32_t readable_;
    int32_t position_ = 0;
    int32_t openFiles_ = 0;
    bool failOpen_ = false;
    zel::FileIOCallbacks saved_;
};

} // namespace zeltest
