/*
 * Connects a movie's scripts with the game. Script calls arrive in the native functions, which
 * find the FlashFX of the calling player, read the arguments, call the matching method and write
 * the answer to call.result. Some natives are offered by name from the constructor, some as static
 * methods of ActionScript 3 classes, bound as each class is initialised, and a few as both. In the
 * other direction, cursor presses and language changes are passed to handlers in the movie.
 */
#include "plume/fx/FlashFX.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ASRectangle.h"
#include "plume/base/Point.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"

#include <cmath>

namespace plume {

namespace {

constexpr int kFirstLiveCursor = 1;

// The movie object of the calling script's movie.
FlashFX* caller(const FunctionCall& call) {
    Player* player = call.env ? call.env->getPlayer() : nullptr;
    // The dynamic_cast gives null for a player with no movie object or one of another type, so
    // natives have to cope with null.
    return player ? dynamic_cast<FlashFX*>(player->getRenderFX()) : nullptr;
}

const char* optionalText(const FunctionCall& call, int index) {
    // Numbers and other kinds aren't converted: anything but a string counts as not given.
    return index < call.nargs && call.arg(index).isString() ? call.arg(index).toString() : nullptr;
}

FlashFX::SoundEvent soundOf(const FunctionCall& call) {
    FlashFX::SoundEvent sound;
    sound.name = optionalText(call, 0);
    if (call.nargs > 1) sound.volume = float(call.arg(1).toNumber());
    if (call.nargs > 2) sound.flag = call.arg(2).toBool();
    return sound;
}

void playSoundNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    FlashFX::SoundEvent sound = soundOf(call);
    call.result->setBool(fx && fx->startSound(sound));
}

void stopSoundNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    FlashFX::SoundEvent sound;
    sound.name = optionalText(call, 0);
    call.result->setBool(fx && fx->stopSound(sound));
}

void getStringNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    // One argument is the id; two are table and id. So ("ok") looks up "ok" with a null table, and
    // ("menu", "ok") looks in "menu". Any other count passes null for both.
    const char* table = call.nargs == 2 ? call.arg(0).toString() : nullptr;
    const char* id = call.nargs == 1   ? call.arg(0).toString()
                     : call.nargs == 2 ? call.arg(1).toString()
                                       : nullptr;
    const char* text = fx ? fx->getString(table, id) : nullptr;
    call.result->setString(text ? text : "");
}

void setLanguageNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    if (!fx || call.nargs != 1) {
        call.result->setBool(false);
        return;
    }
    const ASValue language = call.arg(0);
    const bool accepted = fx->setLanguage(language.toString());
    if (accepted) {
        // Clips are told only after the language is accepted. The list is complete before the
        // first handler runs, and its handles are weak, so a handler may remove clips that are
        // still to come.
        std::vector<CharacterHandle> clips;
        fx->findCharacters(&clips, fx->getRootHandle(), nullptr, RenderFX::FIND_CLIPS);
        for (const CharacterHandle& clip : clips)
            clip.invokeMethod("onChangeLanguage", &language, 1);
    }
    call.result->setBool(accepted);
}

// The glyphs of the text fields under the character (the root without one) into the glyph cache.
void preloadGlyphsNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    if (fx) fx->preloadGlyphs(call.nargs > 0 ? CharacterHandle(call.arg(0)) : CharacterHandle());
    call.result->setBool(true);
}

void getKeyStateNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    FlashFX::KeyState keys;
    if (call.nargs > 0) keys.first = int(call.arg(0).toNumber());
    if (call.nargs > 1) keys.second = int(call.arg(1).toNumber());
    call.result->setNumber(fx ? fx->getKeyState(keys) : 0);
}

// Without exactly one argument, the state of cursor 0 is given.
void getCursorStateNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    if (!fx) {
        call.result->setUndefined();
        return;
    }
    *call.result = fx->getCursorStateObject(call.nargs == 1 ? call.arg(0) : ASValue(0));
}

void forceFlashInputBehaviorNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    if (fx && call.nargs == 1) fx->forceFlashInputBehavior(call.arg(0).toBool());
    call.result->setUndefined();
}

// The method is a template argument, so each use becomes a plain function that fits
// NativeFunction. It runs only with a movie object and a string name; otherwise the script gets
// false.
template <bool (FlashFX::*operation)(const char*, ASValue&)> void gameDataNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    ASValue data = call.nargs > 1 ? call.arg(1) : ASValue();
    const char* name = optionalText(call, 0);
    call.result->setBool(fx && name && (fx->*operation)(name, data));
}

// The Root's viewport in movie coordinates, as a flash.geom Rectangle.
void viewportBoundsNative(const FunctionCall& call) {
    FlashFX* fx = caller(call);
    Root* root = fx ? fx->getRoot() : nullptr;
    ASObject* made =
        root ? fx->getPlayer()->getAS3Engine()->createObject(String("flash.geom"), String("Rectangle"))
             : nullptr;
    if (!made || !made->is(ASRectangle::kClassId)) {
        call.result->setUndefined();
        return;
    }
    const Root::Area& area = root->getViewport();
    // Both corners are converted, not a corner and a size, since screenToMovie maps points: x 100
    // and width 800 go in as 100 and 900.
    Point topLeft(float(area.x), float(area.y));
    Point bottomRight(float(area.x + area.width), float(area.y + area.height));
    root->screenToMovie(&topLeft);
    root->screenToMovie(&bottomRight);
    auto* rectangle = static_cast<ASRectangle*>(made);
    rectangle->left = topLeft.x;
    rectangle->top = topLeft.y;
    rectangle->right = bottomRight.x;
    rectangle->bottom = bottomRight.y;
    call.result->setObject(rectangle);
}

// The arguments are ignored, so a false condition has no effect.
void assertNative(const FunctionCall& call) {
    call.result->setUndefined();
}

struct StaticNative {
    const char* className;
    const char* method;
    NativeFunction native;
};

constexpr char kExtensionsPackage[] = "twuic.extensions";
const StaticNative kStaticNatives[] = {
    {"Device", "getViewportBounds", &viewportBoundsNative},
    {"Debug", "assert", &assertNative},
    {"Sound", "playSound", &playSoundNative},
    {"Text", "getString", &getStringNative},
    {"Text", "preloadGlyphs", &preloadGlyphsNative},
};

} // namespace

void FlashFX::onClassInitialized(ASClass* klass, void*) {
    ASPackage* package = klass ? klass->getPackage() : nullptr;
    if (!package || package->getName() != String(kExtensionsPackage)) return;
    // No early exit after a match, since one class can have several rows, as Text does.
    for (const StaticNative& entry : kStaticNatives)
        if (klass->getName() == String(entry.className))
            ASClass::setNativeStaticMethod(weak_ptr<ASClass>(klass), String(entry.method), entry.native);
}

void FlashFX::onPlayerCreated(Player* player) {
    // Set as the player is created, so that classes initialised from then on get their natives.
    player->setClassListener(&FlashFX::onClassInitialized, this);
}

FlashFX::FlashFX() {
    setListener(this);
    setFlags(INPUT_FLASH_BEHAVIOR);
    for (int i = kFirstLiveCursor; i < kCursorCount; ++i)
        enableCursor(i, false);
    registerNative("playSound", &playSoundNative);
    registerNative("stopSound", &stopSoundNative);
    registerNative("getString", &getStringNative);
    registerNative("setLanguage", &setLanguageNative);
    registerNative("preloadGlyphs", &preloadGlyphsNative);
    registerNative("getKeyState", &getKeyStateNative);
    registerNative("getCursorState", &getCursorStateNative);
    registerNative("forceFlashInputBehavior", &forceFlashInputBehaviorNative);
    registerNative("getGameData", &gameDataNative<&FlashFX::getGameData>);
    registerNative("setGameData", &gameDataNative<&FlashFX::setGameData>);
}

FlashFX::~FlashFX() {
    unload();
}

void FlashFX::unload() {
    // The objects were created with the player, so they are let go before the base unloads.
    for (smart_ptr<ASObject>& object : cursorObjects_)
        object = nullptr;
    RenderFX::unload();
}

void FlashFX::onReceiveCursorState(const CursorInput& input, int index) {
    // Read before the base call, which handles the new input and may replace the old state. The
    // range check comes first, as index is used to look up the cursor.
    const bool wasPressed = index >= 0 && index < kCursorCount && getCursorState(index)->pressed;
    RenderFX::onReceiveCursorState(input, index);
    // Only a press or release reaches the script, not a plain move: going from up to down on
    // cursor 0 sends (0, true).
    if (index < 0 || index >= kCursorCount || isAS3() || wasPressed == input.pressed) return;
    const ASValue args[] = {ASValue(index), ASValue(input.pressed)};
    ASValue result;
    invokeHandler(&result, getRootHandle().getCharacter(), "onReceiveCursorState", args, 2);
}

void FlashFX::forceFlashInputBehavior(bool on) {
    if (on) {
        ownSavedFlags_ = getFlags();
        setFlags(INPUT_FLASH_BEHAVIOR);
    } else if (ownSavedFlags_ != 0) {
        // Zero stands for nothing saved, so switching off without having switched on changes
        // nothing.
        setFlags(ownSavedFlags_);
    }
}

ASValue FlashFX::getCursorStateObject(const ASValue& indexValue) {
    const double number = indexValue.toNumber();
    Player* player = getPlayer();
    // Negating the range test also refuses NaN, and the floor test refuses fractions such as 1.5.
    // Both come before the conversion to int, which is undefined for NaN and for values an int
    // can't hold.
    if (!player || isAS3() || !getRoot() || !(number >= 0 && number < kCursorCount) ||
        number != std::floor(number))
        return ASValue();
    const int index = int(number);
    // One object per cursor is made on first use and then reused, so a script that keeps it sees
    // the values change at the next call for that cursor.
    if (!cursorObjects_[index]) cursorObjects_[index] = new ASObject(player);
    const CursorState* cursor = getCursorState(index);
    Point point(cursor->x, cursor->y);
    getRoot()->screenToMovie(&point);
    ASObject* object = cursorObjects_[index].get();
    object->setMember(String("x"), ASValue(double(point.x)));
    object->setMember(String("y"), ASValue(double(point.y)));
    object->setMember(String("state"), ASValue(cursor->pressed));
    return ASValue(object);
}

} // namespace plume
