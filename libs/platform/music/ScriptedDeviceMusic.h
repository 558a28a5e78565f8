#pragma once

#include "platform/music/DeviceMusic.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

// The tests' device music: the test sets the playback state and sends notifications from any thread;
// a held query blocks until the test lets it go.
class ScriptedDeviceMusic : public DeviceMusic {
public:
    void setPlaybackState(int state);
    // Sends the notification to its added observers, when its generation is on.
    void notify(MusicNotification notification);
    void setListing(MusicQuery query, std::vector<std::string> collections);
    void holdQueries(bool hold);
    int pauseRequests() const;
    int queriesStarted() const;

    int playbackState() override;
    void pause() override;
    void addObserver(MusicNotificationObserver* observer, MusicNotification notification) override;
    void removeObserver(MusicNotificationObserver* observer, MusicNotification notification) override;
    void beginPlaybackNotifications() override { setGeneration(playback_, true); }
    void endPlaybackNotifications() override { setGeneration(playback_, false); }
    void beginLibraryNotifications() override { setGeneration(library_, true); }
    void endLibraryNotifications() override { setGeneration(library_, false); }
    std::vector<std::string> query(MusicQuery query) override;

private:
    void setGeneration(bool& generation, bool on);

    mutable std::mutex lock_;
    std::condition_variable released_;
    int state_ = kMusicStopped;
    int pauses_ = 0;
    int queries_ = 0;
    bool playback_ = false;
    bool library_ = false;
    bool hold_ = false;
    std::set<std::pair<MusicNotificationObserver*, MusicNotification>> observers_;
    std::map<MusicQuery, std::vector<std::string>> listings_;
};

} // namespace platform
