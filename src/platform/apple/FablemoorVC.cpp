/*
 * Runs the renaming of a monster through a hidden text field that exists just as long as the edit.
 * Starting creates the field, registers three observers and raises the keyboard; each text change
 * is then copied to the rename text of the HUD, and the return key finishes the rename. Ending
 * undoes all of this, and a null field is the sign that no edit is open.
 */
#include "platform/apple/FablemoorVC.h"

#include "game/ui/hud/MonsterRename.h"
#include "platform/apple/GameDelegate.h"
#include "platform/ui/Utf16.h"

namespace {

constexpr platform::TextField::Frame kNameFieldFrame{0, 0, 90, 31};

platform::NotificationCenter& center() {
    return platform::NotificationCenter::defaultCenter();
}

} // namespace

FablemoorVC::FablemoorVC() = default;

FablemoorVC::~FablemoorVC() {
    // The observers' callbacks capture this object, so they have to be removed before it goes.
    endEditingMonsterName();
}

void FablemoorVC::loadView() {
    GameDelegate* delegate = GameDelegate::sharedInstance();
    view_ = delegate ? delegate->getView() : nullptr;
    m_monsterNameTF_.reset();
}

void FablemoorVC::startEditingMonsterName(const std::string& name) {
    // A second start replaces the field rather than observing twice.
    endEditingMonsterName();
    m_monsterNameTF_ = std::make_unique<platform::TextField>(kNameFieldFrame);
    platform::TextField* field = m_monsterNameTF_.get();
    field->setHidden(true);
    field->setText(name);
    field->setDelegate(this);
    field->setAutocorrection(false);
    field->addToView();
    // This observer is bound to the one field; the next two name no sender. Each removal in
    // endEditingMonsterName repeats the same name and sender.
    center().addObserver(this, platform::kTextFieldTextDidChange, field,
                         [this](const platform::Notification& n) { textFieldDidChange(n); });
    center().addObserver(this, platform::kKeyboardWillHide, nullptr,
                         [this](const platform::Notification& n) { keyboardWillHideFunct(n); });
    center().addObserver(this, platform::kDeviceOrientationDidChange, nullptr,
                         [this](const platform::Notification& n) { deviceOrientationDidChange(n); });
    field->becomeFirstResponder();
}

void FablemoorVC::endEditingMonsterName() {
    // Makes a second end, or an end without a start, do nothing.
    if (!m_monsterNameTF_) return;
    center().removeObserver(this, platform::kTextFieldTextDidChange, m_monsterNameTF_.get());
    center().removeObserver(this, platform::kKeyboardWillHide, nullptr);
    center().removeObserver(this, platform::kDeviceOrientationDidChange, nullptr);
    // The observers are already gone, so a keyboard hide caused by this call does not come back
    // into keyboardWillHideFunct.
    m_monsterNameTF_->resignFirstResponder();
    m_monsterNameTF_->removeFromView();
    m_monsterNameTF_.reset();
}

// Lengths are UTF-16 units; an edit past the limit is refused whole (a paste is not shortened). An
// edit that does not lengthen the text always passes, so a name above the limit can be shortened.
bool FablemoorVC::shouldChangeCharacters(platform::TextField& field, size_t, size_t length,
                                         const std::string& replacement) {
    // Replacing 3 units of a 10-unit name with 5 gives 10 - 3 + 5 = 12; with a limit of 10 that is
    // refused, being over the limit and longer than before. The sizes are unsigned, so length must
    // not exceed the field's length.
    const size_t grown = field.length() - length + platform::utf8ToUtf16(replacement).size();
    return grown <= static_cast<size_t>(GetMaxMonsterNameLength()) || grown <= field.length();
}

bool FablemoorVC::shouldReturn(platform::TextField& field) {
    if (&field == m_monsterNameTF_.get()) {
        field.resignFirstResponder();
        FinishMonsterRename(false);
    }
    return true;
}

void FablemoorVC::textFieldDidChange(const platform::Notification& notification) {
    if (m_monsterNameTF_ && notification.sender == m_monsterNameTF_.get())
        SetRenameText(m_monsterNameTF_->text());
}

void FablemoorVC::keyboardWillHideFunct(const platform::Notification&) {
    if (!m_ignoreKeyboardHide && m_monsterNameTF_) m_monsterNameTF_->resignFirstResponder();
}

// The keyboard is laid out again for the new orientation while the edit goes on.
void FablemoorVC::deviceOrientationDidChange(const platform::Notification&) {
    if (!m_monsterNameTF_) return;
    // Set around the resign alone, so that a hide notification delivered during it is ignored,
    // while a later one still ends the keyboard's use.
    m_ignoreKeyboardHide = true;
    m_monsterNameTF_->resignFirstResponder();
    m_ignoreKeyboardHide = false;
    m_monsterNameTF_->becomeFirstResponder();
}
