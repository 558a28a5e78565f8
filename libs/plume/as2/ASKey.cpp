/*
 * Builds the key object that scripts see and answers its method calls. createKeyObject stores the
 * named key codes as ordinary members and installs the method table on a new ASKey. Apart from
 * isToggled, the natives recover that ASKey from the call and leave the result untouched when it
 * is something else. State queries read the bit array and last code inside the object, and the
 * listener natives edit its listener list.
 */
#include "plume/as2/ASKey.h"

#include "plume/FunctionCall.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/NumberConversion.h"

namespace plume {

namespace {

// Keeps the byte index inside keysDown_: code 222 is bit 6 of byte 27, and the array has 224 / 8 =
// 28 bytes.
constexpr int kHighestCode = 222;

void addKeyListener(const FunctionCall& call) {
    ASKey* key = thisOf<ASKey>(call);
    if (!key) return;
    if (call.nargs < 1) {
        logError("key_add_listener needs one argument (the listener object)\n");
        return;
    }
    ASObject* listener = call.arg(0).toObject();
    if (listener)
        key->listeners().add(listener);
    else
        logError("key_add_listener passed a NULL object; ignored\n");
}

void removeKeyListener(const FunctionCall& call) {
    ASKey* key = thisOf<ASKey>(call);
    if (!key) return;
    if (call.nargs < 1) {
        logError("key_remove_listener needs one argument (the listener object)\n");
        return;
    }
    key->listeners().remove(call.arg(0).toObject());
}

void getAscii(const FunctionCall& call) {
    ASKey* key = thisOf<ASKey>(call);
    // With no key recorded the result stays unset instead of becoming an empty string.
    if (!key || key->lastKeyCode() < 1) return;
    const char text[2] = {char(key->lastKeyCode() & 0xFF), 0};
    call.result->setString(text);
}

void getCode(const FunctionCall& call) {
    if (ASKey* key = thisOf<ASKey>(call)) call.result->setNumber(key->lastKeyCode());
}

void isDown(const FunctionCall& call) {
    ASKey* key = thisOf<ASKey>(call);
    if (!key) return;
    if (call.nargs < 1) {
        logError("key_is_down needs one argument (the key code)\n");
        return;
    }
    call.result->setBool(key->isDown(toInt32(call.arg(0).toNumber())));
}

void isToggled(const FunctionCall& call) {
    call.result->setBool(false);
}

struct Constant {
    const char* name;
    int code;
};

const Constant kConstants[] = {
    {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
    {"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 33},
    {"PGUP", 34},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38},
};

const BuiltinMethod kKeyMethods[] = {
    {"addListener", addKeyListener},
    {"removeListener", removeKeyListener},
    {"getAscii", getAscii},
    {"getCode", getCode},
    {"isDown", isDown},
    {"isToggled", isToggled},
};

} // namespace

bool ASKey::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

bool ASKey::isDown(int code) const {
    // Codes are packed eight to a byte, so code 37 is bit 5 of byte 4. The range test has to come
    // first, because the code arrives from script and may be negative or large.
    return code >= 0 && code <= kHighestCode && (keysDown_[code >> 3] & (1 << (code & 7)));
}

ASObject* createKeyObject(Player* player) {
    ASKey* key = new ASKey(player);
    for (const Constant& constant : kConstants)
        key->setMember(String(constant.name), ASValue(constant.code));
    installMethods(key, kKeyMethods);
    return key;
}

} // namespace plume
