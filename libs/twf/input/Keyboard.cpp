/*
 * Keeps the up or down state of the keys from key records and writes the resulting modifier bits
 * back into each of those records, so receivers need not query the keyboard for them.
 */
#include "twf/input/Keyboard.h"

#include "twf/input/InputEvents.h"

namespace twf {
namespace {

// The list ends at key 79; the remaining entries are zero, so the modifier keys below type no
// character.
constexpr char kCharacters[Keyboard::kKeyCount] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',                                    // 0-9
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', // 10-26
    'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',                                         // 27-35
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,                                      // 36-45
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,                                      // 46-55
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',                                    // 56-65
    '+', '-', '/', '*', 0,   '.', 0,   ' ', '+', '-', '.', '/', '#', '=',                // 66-79
};

constexpr int32_t kLeftShift = 86, kRightShift = 87;
constexpr int32_t kLeftControl = 88, kRightControl = 89;
constexpr int32_t kLeftCommand = 92, kRightCommand = 93;

} // namespace

const InputDeviceType Keyboard::kType = {InputDeviceType::kTag, "Keyboard"};

Keyboard::Keyboard() {
    buttons_ = InputPrimitiveArray<SimpleButton>(keys_, kKeyCount);
}

char Keyboard::characterOf(int32_t key) {
    return key >= 0 && key < kKeyCount ? kCharacters[key] : 0;
}

bool Keyboard::onEvent(CoreEvent& event) {
    if (event.type != IET_KEY_PRESSED && event.type != IET_KEY_RELEASED) return true;
    KeyEvent& key = static_cast<KeyEvent&>(event);
    setButton(key.key, event.type == IET_KEY_PRESSED);
    // This must follow setButton(): a shift press then carries the shift bit itself, and releasing
    // one shift keeps the bit while the other is held. Shift with command gives 1 | 4 = 5.
    int32_t modifiers = 0;
    if (isDown(kLeftShift) || isDown(kRightShift)) modifiers |= MODIFIER_SHIFT;
    if (isDown(kLeftControl) || isDown(kRightControl)) modifiers |= MODIFIER_CONTROL;
    if (isDown(kLeftCommand) || isDown(kRightCommand)) modifiers |= MODIFIER_COMMAND;
    key.modifiers = modifiers;
    return true;
}

} // namespace twf
