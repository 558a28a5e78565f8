#pragma once

#include "zel/core/ZelString.h"

#include <cstdint>

namespace zel {

// One open file: a plain file, or a window of an archive (FileLimited).
class FileInterface : public ZelAllocated {
public:
    FileInterface(const char* path, void* handle) : path_(path ? path : ""), handle_(handle) {}
    virtual ~FileInterface() = default;

    virtual int32_t Read(void* buffer, int32_t itemSize, int32_t count);
    virtual int32_t Seek(int32_t offset, int32_t origin);
    virtual int32_t Tell();
    virtual int32_t Write(const void* buffer, int32_t itemSize, int32_t count);
    const char* GetFilePath() const { return path_.c_str(); }
    void* GetFilePtr() const { return handle_; }
    bool IsLimited() const { return limited_ != 0; }

protected:
    ZelString path_;
    void* handle_;
    int32_t limited_ = 0;
};

// A window of `size` bytes from `start` of an archive file: reads, seeks and tells stay inside it.
class FileLimited : public FileInterface {
public:
    FileLimited(const char* path, void* handle, int32_t start, int32_t size);

    int32_t Read(void* buffer, int32_t itemSize, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override { return position_; }
    int32_t Write(const void* buffer, int32_t itemSize, int32_t count) override { return 0; }

private:
    int32_t SeekHandle(int64_t windowPosition);

    int32_t start_;
    int32_t size_;
    int32_t position_ = 0;
};

} // namespace zel
