#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Playback states of the device's own music player.
enum MusicPlaybackState : int {
    kMusicNoPlayer = -1,
    kMusicStopped = 0,
    kMusicPlaying = 1,
    kMusicPaused = 2,
    kMusicInterrupted = 3,
    kMusicSeekingForward = 4,
    kMusicSeekingBackward = 5,
};

// The notifications the device player and its library send.
enum MusicNotification : int { kMusicStateChanged, kMusicSongChanged, kMusicLibraryChanged };

// Receives the device music notifications, on the platform's notification thread.
class MusicNotificationObserver {
public:
    virtual ~MusicNotificationObserver() = default;
    virtual void onMusicNotification(MusicNotification notification) = 0;
};

// The listings of the device's music library.
enum MusicQuery : int { kPlaylistsQuery, kArtistsQuery, kAlbumsQuery, kSongsQuery };

// The device's music player and library, as the audio engine uses them. An observer is told of a
// notification only while it is added and that notification's generation is on.
class DeviceMusic {
public:
    virtual ~DeviceMusic() = default;
    virtual int playbackState() = 0;
    virtual void pause() = 0;
    virtual void addObserver(MusicNotificationObserver* observer, MusicNotification notification) = 0;
    virtual void removeObserver(MusicNotificationObserver* observer, MusicNotification notification) = 0;
    // Playback covers the state and song notifications, the library its change notification.
    virtual void beginPlaybackNotifications() = 0;
    virtual void endPlaybackNotifications() = 0;
    virtual void beginLibraryNotifications() = 0;
    virtual void endLibraryNotifications() = 0;
    // The collections of a listing; it may take long.
    virtual std::vector<std::string> query(MusicQuery query) = 0;
};

// The device's music, or null where the platform has none (as here, unless one is installed).
DeviceMusic* deviceMusic();
// Replaces it (tests install the scripted one); answers the previous one.
std::unique_ptr<DeviceMusic> installDeviceMusic(std::unique_ptr<DeviceMusic> music);

} // namespace platform
