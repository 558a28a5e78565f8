#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Notifications the stand-ins post.
extern const char* const kTextFieldTextDidChange;     // sender: the text field
extern const char* const kKeyboardWillHide;           // sender: none
extern const char* const kKeyboardWillChangeFrame;    // sender: none
extern const char* const kDeviceOrientationDidChange; // sender: none

struct Notification {
    std::string name;
    const void* sender;
};

// The application's default notification center: observers of a name, from one sender or any.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // A null `sender` hears the name from every sender.
    void addObserver(const void* observer, const std::string& name, const void* sender, Handler handler);
    void removeObserver(const void* observer, const std::string& name, const void* sender);
    // Delivered at once, in the order the observers were added; an observer removed by an earlier
    // one in the same delivery is not called.
    void post(const std::string& name, const void* sender);
    size_t observerCount() const { return observations_.size(); }

private:
    struct Observation {
        const void* observer;
        std::string name;
        const void* sender;
        Handler handler;
        unsigned long id;
    };

    std::vector<Observation> observations_;
    unsigned long nextId_ = 0;
};

} // namespace platform
