/*
 * Keeps one process-wide list of shown sheets, which shares ownership of each. Showing appends a
 * sheet and logs its title and buttons; answering takes it off the list and then calls its
 * delegate, while a reset just empties the list.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/device/Device.h"

#include <algorithm>

namespace platform {
namespace {

std::vector<std::shared_ptr<ActionSheet>>& sheetsOnScreen() {
    static std::vector<std::shared_ptr<ActionSheet>> sheets;
    return sheets;
}

} // namespace

ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, std::vector<std::string> buttons)
    : title_(std::move(title)), delegate_(delegate), buttons_(std::move(buttons)) {}

void ActionSheet::showInView(const std::shared_ptr<ActionSheet>& sheet, const View* view) {
    if (!sheet ||
        std::find(sheetsOnScreen().begin(), sheetsOnScreen().end(), sheet) != sheetsOnScreen().end())
        return;
    // Reached only for a sheet not yet listed, so showing one twice keeps its first view and its
    // place.
    sheet->view_ = view;
    sheetsOnScreen().push_back(sheet);
    std::string buttons;
    for (const std::string& button : sheet->buttons_)
        buttons += "[" + button + "]";
    log("Action sheet: %s %s\n", sheet->title_.c_str(), buttons.c_str());
}

const std::vector<std::shared_ptr<ActionSheet>>& shownActionSheets() {
    return sheetsOnScreen();
}

bool answerActionSheet(ActionSheet& sheet, int buttonIndex) {
    auto& sheets = sheetsOnScreen();
    const auto it =
        std::find_if(sheets.begin(), sheets.end(),
                     [&sheet](const std::shared_ptr<ActionSheet>& entry) { return entry.get() == &sheet; });
    // With three buttons, indexes 0 to 2 pass; a refused index leaves the sheet shown.
    if (it == sheets.end() || buttonIndex < 0 || buttonIndex >= int(sheet.buttons().size())) return false;
    // Held here while the delegate runs: it may let go of its own reference.
    const std::shared_ptr<ActionSheet> answered = *it;
    // Erased before the call, since a delegate that shows another sheet may reallocate the list
    // and invalidate the iterator.
    sheets.erase(it);
    if (ActionSheetDelegate* delegate = answered->delegate())
        delegate->actionSheetClickedButton(*answered, buttonIndex);
    return true;
}

void resetActionSheets() {
    sheetsOnScreen().clear();
}

} // namespace platform
