#pragma once

#include "zel/core/ZelString.h"
#include "zel/stream/StreamInterface.h"

namespace zel {

class FileInterface;
class FileSystemInterface;

// A stream over a file of the engine's file layer (on disk or inside a bank); its size is measured once.
class StreamCFile : public StreamInterface {
public:
    explicit StreamCFile(const char* path);
    void Init() override;
    StreamCursorInterface* CreateNewCursor() override;
    void DestroyCursor(StreamCursorInterface* cursor) override;
    int32_t GetType() override { return kStreamCFile; }

    const char* GetPath() const { return path_.c_str(); }
    FileSystemInterface* GetFileSystem() const { return fileSystem_; }

private:
    ZelString path_;
    FileSystemInterface* fileSystem_ = nullptr;
};

class StreamCFileCursor : public StreamCursorInterface {
public:
    StreamCFileCursor(StreamCFile* stream, FileInterface* file) : stream_(stream), file_(file) {}
    ~StreamCFileCursor() override;
    void Init() override;
    void Shutdown() override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    bool IsSeekable() override { return true; }
    int32_t Tell() override;
    int32_t Read(void* buffer, int32_t count) override;
    bool EndOfStream() override;
    StreamInterface* GetStream() override { return stream_; }

private:
    FileSystemInterface* FileSystem() const;

    StreamCFile* stream_;
    FileInterface* file_;
    int32_t position_ = -1; // -1: to be read back from the file
};

StreamInterface* CreateStreamCFile(const void* params);

} // namespace zel
