#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class TextField;

// Decides on the user's edits and the Return key. Ranges count UTF-16 units of the field's text.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool shouldChangeCharacters(TextField& field, size_t location, size_t length,
                                        const std::string& replacement) = 0;
    virtual bool shouldReturn(TextField& field) = 0;
    // After an accepted edit of the user's.
    virtual void textDidChange(TextField&) {}
};

// A one-line text field. Its text is held as the platform holds it, in UTF-16; it takes the keyboard
// as first responder while it sits in a view. Each accepted edit posts kTextFieldTextDidChange with
// the field as sender; the keyboard coming up posts kKeyboardWillChangeFrame, going down
// kKeyboardWillHide.
class TextField {
public:
    struct Frame {
        float x, y, width, height;
    };

    explicit TextField(const Frame& frame);
    ~TextField();
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    const Frame& frame() const { return frame_; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    bool autocorrection() const { return autocorrection_; }
    void setAutocorrection(bool enabled) { autocorrection_ = enabled; }
    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    std::string text() const;
    void setText(const std::string& utf8);
    const std::u16string& units() const { return text_; }
    size_t length() const { return text_.size(); } // UTF-16 units
    // Where the next typed character goes: after the last edit, at the end after a set text.
    size_t insertionPoint() const { return insertionPoint_; }

    bool isInView() const { return inView_; }
    void addToView() { inView_ = true; }
    void removeFromView();

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // An edit the user makes: asks the delegate, then applies it and posts the change.
    bool edit(size_t location, size_t length, const std::string& replacement);

private:
    Frame frame_;
    std::u16string text_;
    size_t insertionPoint_ = 0;
    bool hidden_ = false;
    bool autocorrection_ = true;
    bool inView_ = false;
    TextFieldDelegate* delegate_ = nullptr;
};

// The keyboard and the user at it, for tests to script. Typing goes to the end of the first
// responder's text. Each answers false when no field has the keyboard or the edit was refused.
TextField* firstResponder();
bool isKeyboardShown();
bool typeText(const std::string& utf8);
bool deleteBackward(); // the last character; a surrogate pair goes whole
bool replaceText(size_t location, size_t length, const std::string& utf8);
bool pressReturn();
// The user puts the keyboard away: it goes down, the field stays first responder.
void hideKeyboard();

} // namespace platform
