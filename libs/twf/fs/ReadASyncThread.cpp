#include "twf/fs/ReadASyncThread.h"

namespace twf {
namespace {

constexpr unsigned kIdleWaitMs = 1000;

} // namespace

ReadASyncThread& ReadASyncThread::instance() {
    // Made on first use, after the framework globals, so it ends (and is joined) before them.
    static ReadASyncThread reader;
    return reader;
}

ReadASyncThread::~ReadASyncThread() {
    stop();
}

void ReadASyncThread::enqueue(FileStream* stream, void* buffer, int32_t length, int32_t offset,
                              AsyncReadCallback callback, void* user) {
    ++stream->queuedReads_;
    queueMutex_.lock();
    queue_.push_back(Request{stream, callback, buffer, offset, length, user});
    const bool start = getState() == STATE_NOT_RUNNING;
    if (start) {
        stopping_ = false;
        this->start(kPriority);
    }
    queueMutex_.unlock();
    if (!start) {
        // Signalled under the wake mutex, so a reader about to wait cannot miss it.
        wakeMutex_.lock();
        wake_.signal();
        wakeMutex_.unlock();
    }
}

bool ReadASyncThread::hasRequestsOf(const FileStream* stream) {
    queueMutex_.lock();
    bool found = false;
    for (const Request& request : queue_)
        found = found || request.stream == stream;
    queueMutex_.unlock();
    return found;
}

void ReadASyncThread::stop() {
    stopping_ = true;
    wakeMutex_.lock();
    wake_.signal();
    wakeMutex_.unlock();
    join();
}

int32_t ReadASyncThread::perform(const Request& request) {
    int32_t done = 0;
    while (done < request.length) {
        const int32_t remaining = request.length - done;
        const int32_t count = request.stream->readWithOffset(static_cast<char*>(request.buffer) + done,
                                                             remaining < kChunkSize ? remaining : kChunkSize,
                                                             request.offset + done);
        if (count < 1) return -1;
        done += count;
        if (done < request.length) Thread::yield();
    }
    return done;
}

void ReadASyncThread::run() {
    for (;;) {
        queueMutex_.lock();
        const bool idle = queue_.empty();
        const Request request = idle ? Request{} : queue_.front();
        queueMutex_.unlock();
        if (idle) {
            if (stopping_) return;
            wakeMutex_.lock();
            queueMutex_.lock();
            const bool stillIdle = queue_.empty();
            queueMutex_.unlock();
            if (stillIdle && !stopping_) wake_.wait(kIdleWaitMs);
            wakeMutex_.unlock();
            continue;
        }
        const int32_t result = perform(request);
        if (request.callback) request.callback(result, request.stream, request.user);
        --request.stream->queuedReads_;
        queueMutex_.lock();
        queue_.pop_front();
        queueMutex_.unlock();
    }
}

} // namespace twf
