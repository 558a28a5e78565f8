/*
 * Keeps a flat list of observations, each with its own number, and delivers a posted name on the
 * caller's stack before post() returns. Handlers may add or remove observations during a delivery,
 * so post() works from numbers, not positions in the list.
 */
#include "platform/app/NotificationCenter.h"

#include <algorithm>

namespace platform {

const char* const kTextFieldTextDidChange = "TextFieldTextDidChange";
const char* const kKeyboardWillHide = "KeyboardWillHide";
const char* const kKeyboardWillChangeFrame = "KeyboardWillChangeFrame";
const char* const kDeviceOrientationDidChange = "DeviceOrientationDidChange";

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, const void* sender,
                                     Handler handler) {
    // Nothing is checked for duplicates: adding the same observer twice calls it twice.
    observations_.push_back(Observation{observer, name, sender, std::move(handler), nextId_++});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* sender) {
    // Removes each exact match. A null `sender` matches only observations added with null, not
    // those for a particular sender.
    observations_.erase(std::remove_if(observations_.begin(), observations_.end(),
                                       [&](const Observation& entry) {
                                           return entry.observer == observer && entry.name == name &&
                                                  entry.sender == sender;
                                       }),
                        observations_.end());
}

void NotificationCenter::post(const std::string& name, const void* sender) {
    // The numbers are fixed before the first handler runs, so an observer added during this
    // delivery waits for the next post.
    std::vector<unsigned long> due;
    for (const Observation& entry : observations_)
        if (entry.name == name && (!entry.sender || entry.sender == sender)) due.push_back(entry.id);
    const Notification notification{name, sender};
    for (unsigned long id : due) {
        auto it = std::find_if(observations_.begin(), observations_.end(),
                               [id](const Observation& entry) { return entry.id == id; });
        if (it == observations_.end()) continue;
        Handler handler = it->handler; // the handler may remove its own observation
        handler(notification);
    }
}

} // namespace platform
