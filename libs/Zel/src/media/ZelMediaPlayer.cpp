/*
 * Turns notifications, a poll and calls from the core into queued commands, and runs at most one
 * of them per Tick. queueMutex_ guards the queue, so other threads can post; Run works on a copied
 * command with that lock released. Playback states leave through the callback given to Start.
 * Listing commands start a query whose own thread fills listings_ under listingsMutex_. A library
 * change ends the notifications and switches on the poll in their place.
 */
#include "zel/media/ZelMediaPlayer.h"

#include "zel/core/ZelThread.h"
#include "zel/core/ZelTime.h"
#include "zel/media/ZelMusicNotificationHandler.h"

#include <mutex>

namespace zel {
namespace {

std::mutex g_slot;
ZelMediaPlayer* g_player = nullptr;

// Peeks, so a notification that comes after the player was destroyed does not create a new one.
void postFromNotification(int32_t kind) {
    if (ZelMediaPlayer* player = ZelMediaPlayer::PeekInstance()) player->PostCommand(kind, 0, true);
}

void onState() {
    postFromNotification(ZelMediaPlayer::kStateChanged);
}

void onSong() {
    postFromNotification(ZelMediaPlayer::kSongChanged);
}

void onLibrary() {
    postFromNotification(ZelMediaPlayer::kLibraryChanged);
}

bool isNotification(int32_t kind) {
    // The range takes in kPollState as well, so a poll not yet run is replaced by the next one and
    // polls do not pile up.
    return kind >= ZelMediaPlayer::kSongChanged && kind <= ZelMediaPlayer::kPollState;
}

} // namespace

ZelMediaPlayer* ZelMediaPlayer::GetInstance() {
    std::lock_guard<std::mutex> hold(g_slot);
    if (!g_player) g_player = new ZelMediaPlayer();
    return g_player;
}

ZelMediaPlayer* ZelMediaPlayer::PeekInstance() {
    std::lock_guard<std::mutex> hold(g_slot);
    return g_player;
}

void ZelMediaPlayer::DestroyInstance() {
    ZelMediaPlayer* player = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_slot);
        player = g_player;
        // The slot is emptied under the lock but the delete comes after it, so a notification
        // arriving meanwhile finds null at once instead of waiting for the destructor.
        g_player = nullptr;
    }
    delete player;
}

ZelMediaPlayer::~ZelMediaPlayer() {
    // The media thread goes first because its Tick uses handler_ and can start a query. The query
    // is cancelled after that, because its thread writes to listings_, which must still exist.
    StopThread();
    delete handler_;
    shuttingDown_.store(true);
    CancelMediaQuery(query_);
    ZelMutexLock hold(queueMutex_);
    queue_.clear();
}

void ZelMediaPlayer::Start(StateCallback callback) {
    if (!platform::deviceMusic() || thread_) return;
    callback_ = callback;
    thread_ = new ZelThread(&ZelMediaPlayer::TickEntry, this, nullptr, "ZelMediaPlayer");
    handler_ = new ZelMusicNotificationHandler();
    if (!handler_) return;
    handler_->InitHandler();
    handler_->SetStateCallback(&onState);
    handler_->SetSongCallback(&onSong);
    handler_->SetLibraryCallback(&onLibrary);
}

void ZelMediaPlayer::StopThread() {
    if (!thread_) return;
    thread_->Stop();
    delete thread_;
    thread_ = nullptr;
}

void ZelMediaPlayer::TickEntry(void* player, void*) {
    static_cast<ZelMediaPlayer*>(player)->Tick();
}

void ZelMediaPlayer::PostCommand(int32_t kind, int32_t argument, bool atFront) {
    if (shuttingDown_.load()) return;
    ZelMutexLock hold(queueMutex_);
    // Queued commands are marked rather than erased: a replaced one keeps its place and later uses
    // up a tick doing nothing.
    if (isNotification(kind))
        for (QueuedCommand& queued : queue_)
            if (queued.kind == kind) queued.kind = kNoCommand;
    if (atFront)
        queue_.push_front({kind, argument});
    else
        queue_.push_back({kind, argument});
}

size_t ZelMediaPlayer::CountCommands(int32_t kind) {
    ZelMutexLock hold(queueMutex_);
    size_t count = 0;
    for (const QueuedCommand& queued : queue_)
        if (queued.kind == kind) ++count;
    return count;
}

MediaCollections ZelMediaPlayer::GetListing(int32_t kind) {
    // Kinds 13 to 16 give indexes 0 to 3; the table of start functions in Run must keep the same
    // order.
    const int32_t index = kind - kPlaylistsListing;
    if (index < 0 || index >= kListingCount) return MediaCollections();
    std::lock_guard<std::mutex> hold(listingsMutex_);
    return listings_[index];
}

void ZelMediaPlayer::Tick() {
    const double now = CurrentTime();
    if (pollEnabled_.load() && now >= nextPoll_) {
        PostCommand(kPollState, 0, false);
        // Counted from now and not from the missed time, so a late tick does not cause a burst of
        // polls.
        nextPoll_ = now + kPollSeconds;
    }
    QueuedCommand command{kNoCommand, 0};
    {
        ZelMutexLock hold(queueMutex_);
        if (queue_.empty()) return;
        command = queue_.front();
        queue_.pop_front();
    }
    Run(command);
}

void ZelMediaPlayer::PassState(bool onlyChanges) {
    platform::DeviceMusic* music = platform::deviceMusic();
    const int32_t state = music ? music->playbackState() : platform::kMusicNoPlayer;
    // Only polls compare and record: lastState_ holds the last polled state, so a state passed on
    // by a notification does not stop the next poll from reporting it.
    if (onlyChanges && state == lastState_) return;
    if (onlyChanges) lastState_ = state;
    if (callback_) callback_(state);
}

void ZelMediaPlayer::Run(const QueuedCommand& command) {
    using Start = int32_t (*)(MediaQueryTask&, MediaCollections*, std::mutex*);
    static const Start listings[kListingCount] = {&StartPlaylistsQuery, &StartArtistsQuery, &StartAlbumsQuery,
                                                  &StartSongsQuery};
    switch (command.kind) {
    case kPauseDevice:
        if (platform::DeviceMusic* music = platform::deviceMusic()) music->pause();
        break;
    case kPlaylistsListing:
    case kArtistsListing:
    case kAlbumsListing:
    case kSongsListing: {
        const int32_t index = command.kind - kPlaylistsListing;
        listings[index](query_, &listings_[index], &listingsMutex_);
        break;
    }
    case kStateChanged:
        PassState(false);
        break;
    case kLibraryChanged:
        DiscardMediaQueryResult();
        if (handler_) handler_->Reset();
        pollEnabled_.store(true);
        break;
    case kPollState:
        PassState(true);
        break;
    default: // neutralized, or a song change: nothing to do
        break;
    }
}

} // namespace zel
