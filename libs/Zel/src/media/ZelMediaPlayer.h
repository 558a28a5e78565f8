#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelMutex.h"
#include "zel/media/MediaQueryTask.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>

namespace zel {

class ZelMusicNotificationHandler;
class ZelThread;

// Watches the device's music player: its notifications and a poll post commands, which the media
// thread runs one a tick (pausing the device player, passing its playback state on).
class ZelMediaPlayer : public ZelAllocated {
public:
    using StateCallback = void (*)(int32_t state);
    enum Command : int32_t {
        kNoCommand = 0,
        kPauseDevice = 2,
        kPlaylistsListing = 13,
        kArtistsListing = 14,
        kAlbumsListing = 15,
        kSongsListing = 16,
        kSongChanged = 18,
        kStateChanged = 19,
        kLibraryChanged = 20,
        kPollState = 21,
    };
    static constexpr double kPollSeconds = 1.0;

    static ZelMediaPlayer* GetInstance();
    // The player if it exists, without making one.
    static ZelMediaPlayer* PeekInstance();
    static void DestroyInstance();

    // Observes the device's player, when it has one, and starts the media thread.
    void Start(StateCallback callback);
    // Stops the media thread; tests then tick by hand.
    void StopThread();
    // Ignored while shutting down; a new notification command replaces its kind's queued ones.
    void PostCommand(int32_t kind, int32_t argument, bool atFront);
    void Tick();
    size_t CountCommands(int32_t kind);
    bool IsPollEnabled() const { return pollEnabled_.load(); }
    // The listings the queries stored, under their mutex.
    MediaCollections GetListing(int32_t kind);

private:
    struct QueuedCommand {
        int32_t kind;
        int32_t argument;
    };
    static constexpr int kListingCount = 4;

    ZelMediaPlayer() = default;
    ~ZelMediaPlayer();
    static void TickEntry(void* player, void* unused);
    void Run(const QueuedCommand& command);
    void PassState(bool onlyChanges);

    StateCallback callback_ = nullptr;
    std::atomic<bool> pollEnabled_{false};
    std::atomic<bool> shuttingDown_{false};
    double nextPoll_ = 0.0;
    int32_t lastState_ = -1;
    std::list<QueuedCommand, ZelStlAllocator<QueuedCommand>> queue_;
    ZelMutex queueMutex_;
    ZelMusicNotificationHandler* handler_ = nullptr;
    ZelThread* thread_ = nullptr;
    MediaQueryTask query_;
    std::mutex listingsMutex_;
    MediaCollections listings_[kListingCount];
};

} // namespace zel
