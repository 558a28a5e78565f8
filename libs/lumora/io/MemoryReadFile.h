#pragma once

#include "lumora/io/IReadFile.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace lumora {
namespace io {

// A read file over a block in memory. When it owns the block, every reopened copy shares it and the
// last one frees it.
class CMemoryReadFile : public IReadFile {
public:
    CMemoryReadFile(const void* memory, int32_t size, const char* name, bool deleteMemoryWhenDropped);
    CMemoryReadFile(boost::shared_ptr<const char> sharedMemory, int32_t size, const char* name);

    int32_t read(void* buffer, int32_t count) override;
    bool readAsync(void* buffer, int32_t count, AsyncCallback callback, void* userData) override;
    bool readAsyncAt(void* buffer, int32_t count, int32_t offset, AsyncCallback callback,
                     void* userData) override;
    bool seek(int32_t position, bool relative = false) override;
    ReadFilePtr reopen(bool keepPosition) override;
    int32_t getSize() const override { return size_; }
    int32_t getPos() const override { return position_; }
    const char* getFileName() const override { return name_.c_str(); }
    void setFileName(const char* name) override { name_ = name ? name : ""; }
    const char* getFullPath() const override { return name_.c_str(); }
    const void* getMemoryPointer(int32_t* position = nullptr) const override;
    bool isMemoryFile() const override { return true; }

private:
    const char* data_;
    boost::shared_ptr<const char> sharedData_; // set only when the file owns the block
    int32_t size_;
    int32_t position_ = 0;
    std::string name_;
};

// A counted memory file; with deleteMemoryWhenDropped the block must come from new[].
ReadFilePtr createMemoryReadFile(const void* memory, int32_t size, const char* name,
                                 bool deleteMemoryWhenDropped);

} // namespace io
} // namespace lumora
