#pragma once

#include "lumora/archive/ZipReader.h"
#include "lumora/io/LimitReadFile.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace lumora {
namespace io {

// A stored entry of a pooled zip reader: a window over a pool handle that no other open file uses. It
// keeps the reader alive and gives the handle back when it goes.
class CZipPoolReadFile : public CLimitReadFile {
public:
    CZipPoolReadFile(boost::intrusive_ptr<CZipReader> reader, std::unique_ptr<CZipReader::SPoolLease> lease,
                     int32_t size, const char* name);
    ~CZipPoolReadFile() override;

    const IReadFile* getHandle() const { return lease_->handle.get(); }

private:
    boost::intrusive_ptr<CZipReader> reader_;
    std::unique_ptr<CZipReader::SPoolLease> lease_;
};

} // namespace io
} // namespace lumora
