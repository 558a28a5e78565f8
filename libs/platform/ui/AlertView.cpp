/*
 * Keeps the shown alerts in one process-wide list that shares their ownership, and mirrors
 * membership in each alert's visible flag. Showing sets the flag, appends the alert and logs it;
 * answering undoes both before the delegate hears the button index. A reset undoes both with no
 * call.
 */
#include "platform/ui/AlertView.h"

#include "platform/device/Device.h"

#include <algorithm>

namespace platform {
namespace {

std::vector<std::shared_ptr<AlertView>>& alertsOnScreen() {
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

} // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::optional<std::string> cancelButton, std::vector<std::string> otherButtons)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate),
      hasCancelButton_(cancelButton.has_value()) {
    // The cancel button goes in first to get index 0: cancel "No" with others "Yes" and "Later"
    // gives 0, 1 and 2. Without it, "Yes" is 0.
    if (cancelButton) buttons_.push_back(std::move(*cancelButton));
    for (std::string& button : otherButtons)
        buttons_.push_back(std::move(button));
}

void AlertView::show(const std::shared_ptr<AlertView>& alert) {
    if (!alert || alert->visible_) return;
    alert->visible_ = true;
    alertsOnScreen().push_back(alert);
    std::string buttons;
    for (const std::string& button : alert->buttons_)
        buttons += "[" + button + "]";
    log("Alert %d: %s: %s %s\n", alert->tag_, alert->title_.c_str(), alert->message_.c_str(),
        buttons.c_str());
}

const std::vector<std::shared_ptr<AlertView>>& shownAlerts() {
    return alertsOnScreen();
}

bool answerAlert(AlertView& alert, int buttonIndex) {
    auto& alerts = alertsOnScreen();
    auto it = std::find_if(alerts.begin(), alerts.end(), [&alert](const std::shared_ptr<AlertView>& entry) {
        return entry.get() == &alert;
    });
    if (it == alerts.end() || buttonIndex < 0 || buttonIndex >= static_cast<int>(alert.buttons_.size()))
        return false;
    // Held here while the delegate runs: it may let go of its own reference.
    std::shared_ptr<AlertView> answered = *it;
    alerts.erase(it);
    // Cleared before the delegate runs, so that it can show the same alert again; show() ignores
    // one still marked visible.
    answered->visible_ = false;
    if (answered->delegate_) answered->delegate_->alertViewDidDismiss(*answered, buttonIndex);
    return true;
}

void resetAlerts() {
    // An alert may outlive the list through another owner, and a flag left set would keep it from
    // being shown again.
    for (const std::shared_ptr<AlertView>& alert : alertsOnScreen())
        alert->visible_ = false;
    alertsOnScreen().clear();
}

} // namespace platform
