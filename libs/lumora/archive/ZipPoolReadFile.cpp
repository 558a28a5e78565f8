#include "lumora/archive/ZipPoolReadFile.h"

namespace lumora {
namespace io {

CZipPoolReadFile::CZipPoolReadFile(boost::intrusive_ptr<CZipReader> reader,
                                   std::unique_ptr<CZipReader::SPoolLease> lease, int32_t size,
                                   const char* name)
    : CLimitReadFile(lease->handle, size, name, nullptr, false), reader_(std::move(reader)),
      lease_(std::move(lease)) {}

CZipPoolReadFile::~CZipPoolReadFile() {
    reader_->releaseHandle(*lease_);
}

} // namespace io
} // namespace lumora
