#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class ActionSheet;
class View;

// Hears which button took a sheet away.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButton(ActionSheet& sheet, int buttonIndex) = 0;
};

// A sheet of choices over a view: a title and its buttons by index, the cancel button last. Nothing
// is drawn: a shown sheet waits in the list of shown sheets until it is answered.
class ActionSheet {
public:
    ActionSheet(std::string title, ActionSheetDelegate* delegate, std::vector<std::string> buttons);

    const std::string& title() const { return title_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    int cancelButtonIndex() const { return int(buttons_.size()) - 1; }
    const View* shownIn() const { return view_; }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    ActionSheetDelegate* delegate() const { return delegate_; }

    // Shows the sheet; the list of shown sheets keeps it alive until it is answered.
    static void showInView(const std::shared_ptr<ActionSheet>& sheet, const View* view);

private:
    std::string title_;
    ActionSheetDelegate* delegate_;
    std::vector<std::string> buttons_;
    const View* view_ = nullptr;
};

// The sheets on screen, oldest first.
const std::vector<std::shared_ptr<ActionSheet>>& shownActionSheets();
// The user presses a button: the sheet goes, then its delegate hears the index. False when the sheet
// is not shown or has no such button.
bool answerActionSheet(ActionSheet& sheet, int buttonIndex);
// Takes every sheet away without telling anyone (for tests).
void resetActionSheets();

} // namespace platform
