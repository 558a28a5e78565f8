/*
 * Sends scripted typing to the first responder and keeps two shared facts apart: which field that
 * is and whether the keyboard is up. The typing functions need both and go through edit, which
 * checks the range, asks the delegate, changes the text and then announces it. Setting the text
 * directly skips the delegate and the notification.
 */
#include "platform/ui/TextField.h"

#include "platform/app/NotificationCenter.h"
#include "platform/ui/Utf16.h"

namespace platform {
namespace {

TextField* responder = nullptr;
bool keyboardShown = false;

void keyboardDown() {
    if (!keyboardShown) return;
    // Cleared before the post, so code that the post runs already sees the keyboard as down.
    keyboardShown = false;
    NotificationCenter::defaultCenter().post(kKeyboardWillHide, nullptr);
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

TextField::TextField(const Frame& frame) : frame_(frame) {}

// A field that goes takes the keyboard with it.
TextField::~TextField() {
    resignFirstResponder();
}

std::string TextField::text() const {
    return utf16ToUtf8(text_);
}

void TextField::setText(const std::string& utf8) {
    text_ = utf8ToUtf16(utf8);
    insertionPoint_ = text_.size();
}

void TextField::removeFromView() {
    resignFirstResponder();
    inView_ = false;
}

bool TextField::becomeFirstResponder() {
    if (!inView_) return false;
    // Taking over from another field swaps only this pointer: a keyboard that is up stays up and
    // nothing is posted.
    responder = this;
    if (!keyboardShown) {
        keyboardShown = true;
        NotificationCenter::defaultCenter().post(kKeyboardWillChangeFrame, nullptr);
    }
    return true;
}

bool TextField::resignFirstResponder() {
    if (responder != this) return true;
    responder = nullptr;
    keyboardDown();
    return true;
}

bool TextField::isFirstResponder() const {
    return responder == this;
}

bool TextField::edit(size_t location, size_t length, const std::string& replacement) {
    // Subtracting after the first test avoids an overflow in location + length. In a text of 5
    // units, location 3 allows a length of at most 2.
    if (location > text_.size() || length > text_.size() - location) return false;
    if (delegate_ && !delegate_->shouldChangeCharacters(*this, location, length, replacement)) return false;
    const std::u16string units = utf8ToUtf16(replacement);
    text_.replace(location, length, units);
    insertionPoint_ = location + units.size();
    NotificationCenter::defaultCenter().post(kTextFieldTextDidChange, this);
    if (delegate_) delegate_->textDidChange(*this);
    return true;
}

TextField* firstResponder() {
    return responder;
}

bool isKeyboardShown() {
    return keyboardShown;
}

bool typeText(const std::string& utf8) {
    return responder && keyboardShown && responder->edit(responder->length(), 0, utf8);
}

bool deleteBackward() {
    if (!responder || !keyboardShown || responder->length() == 0) return false;
    const std::u16string& units = responder->units();
    const size_t last = units.size() - 1;
    // For one letter followed by U+1F600 there are 3 units, the last a low surrogate, so the call
    // is edit(1, 2) and the letter stays.
    const size_t count = last > 0 && isLowSurrogate(units[last]) ? 2 : 1;
    return responder->edit(units.size() - count, count, std::string());
}

bool replaceText(size_t location, size_t length, const std::string& utf8) {
    return responder && keyboardShown && responder->edit(location, length, utf8);
}

bool pressReturn() {
    if (!responder || !keyboardShown) return false;
    TextFieldDelegate* delegate = responder->delegate();
    return !delegate || delegate->shouldReturn(*responder);
}

void hideKeyboard() {
    keyboardDown();
}

} // namespace platform
