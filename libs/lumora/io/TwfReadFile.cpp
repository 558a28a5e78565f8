/*
 * Opens a file through the framework's stream and serves blocking and asynchronous reads from it.
 * A null stream_ stands for a file that did not open, and the methods that use the stream test it
 * first. An asynchronous read takes a descriptor from the shared pool, hands it to the stream, and
 * ends in onAsyncReadDone, which calls the caller's callback and gives the descriptor back.
 * Descriptors are taken and returned on different threads, so both ends hold the pool's lock.
 */
#include "lumora/io/TwfReadFile.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/Printer.h"

#include "twf/fs/FileStream.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/ScopedLock.h"

#include <boost/pool/pool.hpp>

namespace lumora {
namespace io {

namespace {

// One asynchronous read in flight.
struct SAsyncReadDesc {
    IReadFile* file;
    IReadFile::AsyncCallback callback;
    void* userData;
    int32_t offset;
    int32_t count;
    void* buffer;
};

// The process-wide pool of descriptors: a first block of 32, each further block twice as large.
struct DescriptorPool {
    twf::Mutex lock;
    boost::pool<EngineUserAllocator> records{sizeof(SAsyncReadDesc), 32};
};

DescriptorPool& descriptorPool() {
    static DescriptorPool pool;
    return pool;
}

// The descriptor goes back to the pool, whose free list stays in address order.
void releaseDescriptor(void* record) {
    DescriptorPool& pool = descriptorPool();
    twf::ScopedLock<twf::Mutex> hold(pool.lock);
    pool.records.ordered_free(record);
}

// Runs on the framework's read thread: the caller's completion, then the descriptor is released.
void onAsyncReadDone(int32_t result, twf::FileStream*, void* record) {
    auto* descriptor = static_cast<SAsyncReadDesc*>(record);
    // A failed read counts as 0 bytes, and any shortfall sets the callback's second argument. With
    // 100 bytes asked for, a result of 60 gives (60, true) and a result of -1 gives (0, true).
    const int32_t bytes = result > 0 ? result : 0;
    if (descriptor->callback)
        descriptor->callback(bytes, bytes != descriptor->count, descriptor->file, descriptor->userData);
    releaseDescriptor(record);
}

} // namespace

CTwfReadFile::CTwfReadFile(const char* name) : name_(name ? name : "") {
    if (name_.empty()) return;
    stream_.reset(new twf::FileStream());
    if (!stream_->open(name_.c_str(), kOpenFlags)) {
        os::Printer::logf(ELL_ERROR, "Cannot open file %s", name_.c_str());
        // Dropping the stream keeps stream_ non-null only for an open file, which is what isOpen
        // reports.
        stream_.reset();
        return;
    }
    fullPath_ = stream_->getPath();
}

// Defined here because the header only forward-declares twf::FileStream, and unique_ptr needs the
// complete type to delete it.
CTwfReadFile::~CTwfReadFile() = default; // the stream waits for its pending reads

int32_t CTwfReadFile::read(void* buffer, int32_t count) {
    return stream_ ? stream_->read(buffer, count) : 0;
}

bool CTwfReadFile::readAsync(void* buffer, int32_t count, AsyncCallback callback, void* userData) {
    return readAsyncAt(buffer, count, getPos(), callback, userData);
}

bool CTwfReadFile::readAsyncAt(void* buffer, int32_t count, int32_t offset, AsyncCallback callback,
                               void* userData) {
    if (!stream_) return false;
    DescriptorPool& pool = descriptorPool();
    void* record;
    {
        // The lock covers the allocation alone and is gone before the stream is called:
        // releaseDescriptor takes the same lock, on the read thread or further down for a refused
        // read.
        twf::ScopedLock<twf::Mutex> hold(pool.lock);
        record = pool.records.malloc();
    }
    if (!record) return false;
    auto* descriptor = new (record) SAsyncReadDesc{this, callback, userData, offset, count, buffer};
    if (stream_->readAsync(buffer, count, offset, &onAsyncReadDone, descriptor)) return true;
    releaseDescriptor(record); // a refused read never completes
    return false;
}

bool CTwfReadFile::seek(int32_t position, bool relative) {
    if (!stream_) return false;
    stream_->seek(position, relative ? 1 : 0);
    return true;
}

ReadFilePtr CTwfReadFile::reopen(bool keepPosition) {
    // The copy opens the current name_ again and has a stream and position of its own. The pointer
    // returned is not null even when that open fails; the copy then has no stream.
    auto* copy = new CTwfReadFile(name_.c_str());
    if (keepPosition) copy->seek(getPos());
    return ReadFilePtr(copy);
}

int32_t CTwfReadFile::getSize() const {
    return stream_ ? stream_->getSize() : 0;
}

int32_t CTwfReadFile::getPos() const {
    return stream_ ? stream_->tell() : 0;
}

int CTwfReadFile::getDescriptor() const {
    return stream_ ? stream_->getDescriptor() : -1;
}

ReadFilePtr createReadFile(const char* name) {
    ReadFilePtr file(new CTwfReadFile(name));
    return static_cast<CTwfReadFile*>(file.get())->isOpen() ? file : nullptr;
}

} // namespace io
} // namespace lumora
