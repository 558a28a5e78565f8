#pragma once

#include "twf/fs/FileStream.h"
#include "twf/thread/Condition.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/Thread.h"

#include <atomic>
#include <deque>

namespace twf {

// The process-wide reader of queued file reads: one request at a time, in order, in chunks of at
// most 16 KB with a yield between them, calling back on this thread. Started by the first request.
class ReadASyncThread : public ThreadT<4096> {
public:
    static constexpr int32_t kChunkSize = 16384;
    static constexpr int32_t kPriority = THREAD_PRIORITY_NORMAL + 1;

    static ReadASyncThread& instance();
    ~ReadASyncThread() override;

    void enqueue(FileStream* stream, void* buffer, int32_t length, int32_t offset, AsyncReadCallback callback,
                 void* user);
    // A request of the stream counts until its callback has returned.
    bool hasRequestsOf(const FileStream* stream);
    // Serves what is queued, then ends the thread; the next request starts it again.
    void stop();

    void run() override;

private:
    struct Request {
        FileStream* stream;
        AsyncReadCallback callback;
        void* buffer;
        int32_t offset;
        int32_t length;
        void* user;
    };

    ReadASyncThread() = default;
    static int32_t perform(const Request& request);

    Mutex queueMutex_;
    std::deque<Request> queue_;
    Mutex wakeMutex_;
    Condition wake_{wakeMutex_};
    std::atomic<bool> stopping_{false};
};

} // namespace twf
