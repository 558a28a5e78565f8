#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AlertView;

// Hears which button took an alert away.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewDidDismiss(AlertView& alert, int buttonIndex) = 0;
};

// A modal alert: title, message, an optional cancel button (index 0 when present) and further buttons.
// Nothing is drawn: a shown alert waits in the list of shown alerts until it is answered. Tests answer
// it with a button index; an interactive run writes it to the platform log.
class AlertView {
public:
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
              std::optional<std::string> cancelButton, std::vector<std::string> otherButtons = {});

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // The buttons by index: the cancel button first when there is one.
    const std::vector<std::string>& buttons() const { return buttons_; }
    bool hasCancelButton() const { return hasCancelButton_; }
    AlertViewDelegate* delegate() const { return delegate_; }
    // A delegate that goes before its alert is answered clears itself here.
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }

    int32_t tag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }

    // The rotation, in radians, of the view that carries the alert on screen.
    double superviewRotation() const { return superviewRotation_; }
    void setSuperviewRotation(double radians) { superviewRotation_ = radians; }

    bool isVisible() const { return visible_; }

    // Shows the alert; the list of shown alerts keeps it alive until it is answered.
    static void show(const std::shared_ptr<AlertView>& alert);

private:
    friend bool answerAlert(AlertView& alert, int buttonIndex);
    friend void resetAlerts();

    std::string title_;
    std::string message_;
    AlertViewDelegate* delegate_;
    bool hasCancelButton_;
    std::vector<std::string> buttons_;
    int32_t tag_ = 0;
    double superviewRotation_ = 0;
    bool visible_ = false;
};

// The alerts on screen, in the order they were shown.
const std::vector<std::shared_ptr<AlertView>>& shownAlerts();

// The user presses a button: the alert goes away, then its delegate hears the index. False when the
// alert is not shown or has no such button.
bool answerAlert(AlertView& alert, int buttonIndex);

// Takes every alert away without telling anyone (for tests).
void resetAlerts();

} // namespace platform
