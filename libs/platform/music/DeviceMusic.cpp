/*
 * Holds the installed player in an owning slot and publishes its address through an atomic, which
 * deviceMusic reads without touching the slot.
 */
#include "platform/music/DeviceMusic.h"

#include <atomic>

namespace platform {
namespace {

std::unique_ptr<DeviceMusic>& installed() {
    static std::unique_ptr<DeviceMusic> music;
    return music;
}

std::atomic<DeviceMusic*> current{nullptr};

} // namespace

DeviceMusic* deviceMusic() {
    return current.load();
}

std::unique_ptr<DeviceMusic> installDeviceMusic(std::unique_ptr<DeviceMusic> music) {
    // Moved out, not destroyed, so pointers handed out earlier last as long as the caller keeps
    // it.
    std::unique_ptr<DeviceMusic> previous = std::move(installed());
    installed() = std::move(music);
    current.store(installed().get());
    return previous;
}

} // namespace platform
