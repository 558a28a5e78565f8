/*
 * Simulates a music player whose state, observers and listings sit behind one mutex. notify calls
 * the observers on the caller's thread, and query blocks for as long as holdQueries keeps it held.
 */
#include "platform/music/ScriptedDeviceMusic.h"

namespace platform {

void ScriptedDeviceMusic::setPlaybackState(int state) {
    std::lock_guard<std::mutex> hold(lock_);
    state_ = state;
}

void ScriptedDeviceMusic::notify(MusicNotification notification) {
    // Observers are copied under the lock and called outside it, so that they may call back into
    // this object without deadlock. One removed after the copy is still called, so it must outlive
    // the running notify.
    std::vector<MusicNotificationObserver*> told;
    {
        std::lock_guard<std::mutex> hold(lock_);
        const bool on = notification == kMusicLibraryChanged ? library_ : playback_;
        if (!on) return;
        for (const auto& entry : observers_)
            if (entry.second == notification) told.push_back(entry.first);
    }
    for (MusicNotificationObserver* observer : told)
        observer->onMusicNotification(notification);
}

void ScriptedDeviceMusic::setListing(MusicQuery query, std::vector<std::string> collections) {
    std::lock_guard<std::mutex> hold(lock_);
    listings_[query] = std::move(collections);
}

void ScriptedDeviceMusic::holdQueries(bool holding) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Changed under the lock so that a query between its check and its sleep cannot miss it.
        hold_ = holding;
    }
    released_.notify_all();
}

int ScriptedDeviceMusic::pauseRequests() const {
    std::lock_guard<std::mutex> hold(lock_);
    return pauses_;
}

int ScriptedDeviceMusic::queriesStarted() const {
    std::lock_guard<std::mutex> hold(lock_);
    return queries_;
}

int ScriptedDeviceMusic::playbackState() {
    std::lock_guard<std::mutex> hold(lock_);
    return state_;
}

void ScriptedDeviceMusic::pause() {
    std::lock_guard<std::mutex> hold(lock_);
    // Each request is counted, but the state changes only from playing; no notification is sent.
    ++pauses_;
    if (state_ == kMusicPlaying) state_ = kMusicPaused;
}

void ScriptedDeviceMusic::addObserver(MusicNotificationObserver* observer, MusicNotification notification) {
    std::lock_guard<std::mutex> hold(lock_);
    // A pair is held once however often it is added, so one removal ends it.
    observers_.insert({observer, notification});
}

void ScriptedDeviceMusic::removeObserver(MusicNotificationObserver* observer,
                                         MusicNotification notification) {
    std::lock_guard<std::mutex> hold(lock_);
    observers_.erase({observer, notification});
}

void ScriptedDeviceMusic::setGeneration(bool& generation, bool on) {
    std::lock_guard<std::mutex> hold(lock_);
    generation = on;
}

std::vector<std::string> ScriptedDeviceMusic::query(MusicQuery query) {
    std::unique_lock<std::mutex> hold(lock_);
    // Counted before the wait, so a test can see that a held query has begun.
    ++queries_;
    released_.wait(hold, [this] { return !hold_; });
    // Looked up after the wait, so a listing set meanwhile is the one returned; one never set is
    // empty.
    return listings_[query];
}

} // namespace platform
