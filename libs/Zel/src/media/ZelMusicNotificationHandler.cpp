/*
 * Keeps one plain callback per notification kind and adds this object to the device music as the
 * observer. Register takes a filled slot to mean that its kind is already registered, and calls
 * the device music only when the slot was empty. InitHandler empties the slots without
 * unregistering, so it belongs before the first registration.
 */
#include "zel/media/ZelMusicNotificationHandler.h"

namespace zel {

ZelMusicNotificationHandler::~ZelMusicNotificationHandler() {
    Unregister();
}

void ZelMusicNotificationHandler::InitHandler() {
    state_ = song_ = library_ = nullptr;
}

void ZelMusicNotificationHandler::Register(Callback& slot, Callback callback,
                                           platform::MusicNotification notification) {
    if (slot) {
        slot = callback;
        return;
    }
    platform::DeviceMusic* music = platform::deviceMusic();
    // Without device music the slot stays null, so a later call tries the registration again.
    if (!music) return;
    // Read before the slot is filled, as state and song share one begin call: with state_ set
    // first, the later song registration finds playbackOn true and does not begin again.
    const bool playbackOn = state_ || song_;
    slot = callback;
    if (!callback) return;
    music->addObserver(this, notification);
    if (notification == platform::kMusicLibraryChanged)
        music->beginLibraryNotifications();
    else if (!playbackOn)
        music->beginPlaybackNotifications();
}

void ZelMusicNotificationHandler::SetStateCallback(Callback callback) {
    Register(state_, callback, platform::kMusicStateChanged);
}

void ZelMusicNotificationHandler::SetSongCallback(Callback callback) {
    Register(song_, callback, platform::kMusicSongChanged);
}

void ZelMusicNotificationHandler::SetLibraryCallback(Callback callback) {
    Register(library_, callback, platform::kMusicLibraryChanged);
}

void ZelMusicNotificationHandler::Unregister() {
    platform::DeviceMusic* music = platform::deviceMusic();
    if (!music) return;
    if (state_ || song_) music->endPlaybackNotifications();
    if (state_) music->removeObserver(this, platform::kMusicStateChanged);
    if (song_) music->removeObserver(this, platform::kMusicSongChanged);
    if (library_) {
        music->endLibraryNotifications();
        music->removeObserver(this, platform::kMusicLibraryChanged);
    }
}

void ZelMusicNotificationHandler::Reset() {
    Unregister();
    SetStateCallback(state_);
    SetSongCallback(song_);
    SetLibraryCallback(library_);
}

void ZelMusicNotificationHandler::onMusicNotification(platform::MusicNotification notification) {
    // A kind other than state or song goes to the library callback.
    const Callback callback = notification == platform::kMusicStateChanged  ? state_
                              : notification == platform::kMusicSongChanged ? song_
                                                                            : library_;
    if (callback) callback();
}

} // namespace zel
