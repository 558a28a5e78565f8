#pragma once

#include <cstdint>
#include <memory>

namespace twf {
class FileStream;
}

namespace twwt {

// The web tools' file stream over one framework file stream. Open flags: 0x001 read, 0x002 write
// (created or emptied), 0x100 look in the framework's extra data directories first, 0x200 the path
// is in the documents directory (else in the bundle).
class IOStream {
public:
    enum Flags : uint32_t { READ = 0x001, WRITE = 0x002, SEARCH_PATHS = 0x100, DOCUMENTS = 0x200 };
    // Seek origins.
    enum Origin : int32_t { FROM_CURRENT = 0, FROM_END = 1, FROM_START = 2 };

    IOStream();
    virtual ~IOStream();
    IOStream(const IOStream&) = delete;
    IOStream& operator=(const IOStream&) = delete;

    virtual bool Open(const char* path, uint32_t flags);
    // True when the stream was open.
    virtual bool Close();
    virtual bool IsOpen() const;
    virtual int32_t Read(void* buffer, int32_t count);
    virtual int32_t Write(const void* buffer, int32_t count);
    // 0, or -1 on failure or when not open.
    virtual int32_t Seek(int32_t offset, int32_t origin);
    virtual int32_t Tell() const;
    virtual int32_t GetSize() const;
    virtual bool Flush() { return true; }

private:
    std::unique_ptr<twf::FileStream> stream_;
    bool open_ = false;
};

} // namespace twwt
