#pragma once

#include "lumora/io/IReadFile.h"

#include <memory>
#include <string>

namespace twf {
class FileStream;
}

namespace lumora {
namespace io {

// A read file over the framework's file stream, opened from the bundle with checksum verification.
// Asynchronous reads are served by the framework's read thread, where their completions run.
class CTwfReadFile : public IReadFile {
public:
    // Flags of every engine open for reading: read from the bundle location, verify listed files.
    static constexpr uint32_t kOpenFlags = 2049 | 0x8000;

    // Opens the named file; a name that does not open is logged ("Cannot open file %s") and leaves the
    // file without a stream.
    explicit CTwfReadFile(const char* name);
    ~CTwfReadFile() override;

    bool isOpen() const { return stream_ != nullptr; }

    int32_t read(void* buffer, int32_t count) override;
    bool readAsync(void* buffer, int32_t count, AsyncCallback callback, void* userData) override;
    bool readAsyncAt(void* buffer, int32_t count, int32_t offset, AsyncCallback callback,
                     void* userData) override;
    bool seek(int32_t position, bool relative = false) override;
    ReadFilePtr reopen(bool keepPosition) override;
    int32_t getSize() const override;
    int32_t getPos() const override;
    const char* getFileName() const override { return name_.c_str(); }
    void setFileName(const char* name) override { name_ = name ? name : ""; }
    const char* getFullPath() const override { return fullPath_.c_str(); }
    // The open file's descriptor, for mapping its bytes; -1 without a stream.
    int getDescriptor() const;

private:
    std::unique_ptr<twf::FileStream> stream_;
    std::string name_;
    std::string fullPath_;
};

// The file only when it opened, else null.
ReadFilePtr createReadFile(const char* name);

} // namespace io
} // namespace lumora
