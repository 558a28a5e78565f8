/*
 * Runs one device-music query at a time on a pthread and stores its listing in a slot that the
 * caller provides. g_running is the program-wide claim: a start function takes it, and the thread
 * gives it up as its last act. The thread is joined later through the task's joinable flag, so the
 * task, the slot and the mutex must outlive it.
 */
#include "zel/media/MediaQueryTask.h"

#include <atomic>

namespace zel {
namespace {

std::atomic<bool> g_running{false};
std::atomic<bool> g_discard{false};

void* runQuery(void* argument) {
    MediaQueryTask& task = *static_cast<MediaQueryTask*>(argument);
    platform::DeviceMusic* music = platform::deviceMusic();
    MediaCollections collections = music ? music->query(task.query) : MediaCollections();
    // An empty listing is not stored, so the slot keeps what an earlier query put there.
    if (!g_discard.load() && !collections.empty()) {
        std::lock_guard<std::mutex> hold(*task.mutex);
        *task.result = std::move(collections);
    }
    g_discard.store(false);
    g_running.store(false);
    return nullptr;
}

int32_t startQuery(MediaQueryTask& task, platform::MusicQuery query, MediaCollections* result,
                   std::mutex* mutex) {
    bool idle = false;
    if (!g_running.compare_exchange_strong(idle, true)) return 0;
    // A query that has ended still leaves a thread to join; task.thread is about to be
    // overwritten, and its handle would be lost.
    JoinMediaQuery(task);
    task.result = result;
    task.mutex = mutex;
    task.query = query;
    if (pthread_create(&task.thread, nullptr, &runQuery, &task) != 0) {
        // No thread exists to give the claim back, so it is dropped here; otherwise no query could
        // start again.
        g_running.store(false);
        return 0;
    }
    task.joinable = true;
    return 1;
}

} // namespace

int32_t StartPlaylistsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex) {
    return startQuery(task, platform::kPlaylistsQuery, result, mutex);
}

int32_t StartArtistsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex) {
    return startQuery(task, platform::kArtistsQuery, result, mutex);
}

int32_t StartAlbumsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex) {
    return startQuery(task, platform::kAlbumsQuery, result, mutex);
}

int32_t StartSongsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex) {
    return startQuery(task, platform::kSongsQuery, result, mutex);
}

void DiscardMediaQueryResult() {
    if (g_running.load()) g_discard.store(true);
}

bool IsMediaQueryRunning() {
    return g_running.load();
}

void JoinMediaQuery(MediaQueryTask& task) {
    if (!task.joinable) return;
    pthread_join(task.thread, nullptr);
    task.joinable = false;
}

void CancelMediaQuery(MediaQueryTask& task) {
    if (!task.joinable) return;
    DiscardMediaQueryResult();
    JoinMediaQuery(task);
}

} // namespace zel
