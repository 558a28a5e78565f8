/*
 * Runs the pack download task on its own thread, one step per loop turn, until the task finishes
 * or Stop is called. The locking accessors share the step's mutex, so they see the task between
 * steps. Restart joins the old run before it resets the task and starts again.
 */
#include "engine/gameLoader/PackDownloadThread.h"

#include "engine/gameLoader/DownloadProgressEvent.h"
#include "engine/gameLoader/GenericPromptShowEvent.h"
#include "engine/pack/PackEvent.h"
#include "twf/app/App.h"

namespace {

constexpr uint32_t kStackSize = 64 * 1024;
constexpr int32_t kPriority = 31;
constexpr uint32_t kStepIntervalMs = 10;

} // namespace

PackDownloadThread::PackDownloadThread(std::string clientId, PackManager& packs)
    : twf::Thread(kStackSize), task_(std::move(clientId), packs) {
    // The event types the run posts get their numbers here, on the main thread.
    if (twf::App* app = twf::App::getInstance()) {
        PackEvent::GetType(app->getEventManager());
        DownloadProgressEvent::GetType(app->getEventManager());
        GenericPromptShowEvent::GetType(app->getEventManager());
    }
}

PackDownloadThread::~PackDownloadThread() {
    // Stop only raises a flag; the join then waits for the run to notice it, as the run still uses
    // task_ and mutex_.
    Stop();
    join();
}

void PackDownloadThread::run() {
    running_ = true;
    while (!task_.IsFinished() && !stopRequested_) {
        mutex_.lock();
        task_.OnUpdate();
        mutex_.unlock();
        // Sleeps with the mutex released, so the accessors get their turn.
        twf::Thread::sleep(kStepIntervalMs);
    }
    running_ = false;
}

void PackDownloadThread::Restart() {
    join(); // outside the mutex, which the run takes for every step
    stopRequested_ = false;
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    task_.Reset();
    start(kPriority);
}

std::string PackDownloadThread::GetCurrentPackName() const {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    return task_.GetCurrentPackName();
}

void PackDownloadThread::SetWatchProgress(bool watch) {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    task_.SetWatchProgress(watch);
}
