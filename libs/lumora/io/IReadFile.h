#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace io {

// Everything the engine reads. Sizes and positions are signed 32-bit.
class IReadFile : public virtual IReferenceCounted {
public:
    // Called once an asynchronous read is done: bytes read, whether it failed, the file that served the
    // read and the caller's data. It may run on the framework's read thread.
    using AsyncCallback = void (*)(int32_t bytesRead, bool failed, IReadFile* file, void* userData);

    virtual int32_t read(void* buffer, int32_t count) = 0;
    virtual bool readAsync(void* buffer, int32_t count, AsyncCallback callback, void* userData) = 0;
    virtual bool readAsyncAt(void* buffer, int32_t count, int32_t offset, AsyncCallback callback,
                             void* userData) = 0;
    virtual bool seek(int32_t position, bool relative = false) = 0;
    // A new counted file over the same data, at this file's position when asked.
    virtual boost::intrusive_ptr<IReadFile> reopen(bool keepPosition) = 0;
    virtual int32_t getSize() const = 0;
    virtual int32_t getPos() const = 0;
    virtual const char* getFileName() const = 0;
    virtual void setFileName(const char* name) = 0;
    virtual const char* getFullPath() const = 0;
    // The data in memory, with the position through the argument when given; null for other files.
    virtual const void* getMemoryPointer(int32_t* position = nullptr) const { return nullptr; }
    virtual bool isMemoryFile() const { return false; }
};

using ReadFilePtr = boost::intrusive_ptr<IReadFile>;

} // namespace io
} // namespace lumora
