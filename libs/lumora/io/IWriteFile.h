#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace io {

// Everything the engine writes.
class IWriteFile : public virtual IReferenceCounted {
public:
    virtual int32_t write(const void* buffer, int32_t count) = 0;
    virtual void flush() = 0;
    virtual bool seek(int32_t position, bool relative = false) = 0;
    virtual int32_t getPos() const = 0;
    virtual const char* getFileName() const = 0;
    virtual const char* getFullPath() const = 0;
};

using WriteFilePtr = boost::intrusive_ptr<IWriteFile>;

} // namespace io
} // namespace lumora
