#pragma once

#include "platform/music/DeviceMusic.h"
#include "zel/core/ZelAlloc.h"

namespace zel {

// The observer of the device music's notifications: each one calls its plain callback. Registering a
// callback when one is stored only replaces it, so after Reset nothing more arrives.
class ZelMusicNotificationHandler : public platform::MusicNotificationObserver, public ZelAllocated {
public:
    using Callback = void (*)();

    ~ZelMusicNotificationHandler() override;

    void InitHandler();
    void SetStateCallback(Callback callback);
    void SetSongCallback(Callback callback);
    void SetLibraryCallback(Callback callback);
    // Stops every notification and removes the observer; the callbacks stay stored.
    void Reset();
    void onMusicNotification(platform::MusicNotification notification) override;

private:
    void Register(Callback& slot, Callback callback, platform::MusicNotification notification);
    void Unregister();

    Callback state_ = nullptr;
    Callback song_ = nullptr;
    Callback library_ = nullptr;
};

} // namespace zel
