#include "engine/gameLoader/PackDownloadThread.h"

namespace {

constexpr uint32_t kStackSize = 64 * 1024;
constexpr int32_t kPriority = 31;

} // namespace

void PackDownloadTask::Run(const std::atomic<bool>&) {
    finished_ = true;
}

PackDownloadThread::PackDownloadThread(std::string clientId)
    : twf::Thread(kStackSize), clientId_(std::move(clientId)) {}

PackDownloadThread::~PackDownloadThread() {
    RequestStop();
    join();
}

void PackDownloadThread::run() {
    task_.Run(stopRequested_);
}

void PackDownloadThread::Restart() {
    lock_.lock();
    stopRequested_ = false;
    join();
    task_.Reset();
    start(kPriority);
    lock_.unlock();
}
