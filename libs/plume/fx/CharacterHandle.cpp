/*
 * Lets game code drive a display object it doesn't own. Operations look the object up afresh
 * through getCharacter, getClip or getTextField and do nothing when that gives null, so a handle
 * may outlive its object. Changes of position and alpha end in setMatrix or setCxForm, which store
 * the value, mark the world value dirty and invalidate the object.
 */
#include "plume/fx/CharacterHandle.h"

#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"
#include "plume/text/EditTextCharacter.h"

#include <cmath>

namespace plume {

namespace {

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

CharacterHandle::CharacterHandle(const ASValue& value) {
    ASObject* object = value.toObject();
    if (object && object->is(CLASS_CHARACTER)) setCharacter(static_cast<Character*>(object));
}

CharacterHandle::CharacterHandle(const CharacterHandle& source, const char* name, int depth) {
    SpriteInstance* clip = source.getClip();
    // A null name is passed on as an empty one, and a clone that fails gives setCharacter null, so
    // the handle stays empty.
    if (clip) setCharacter(clip->cloneDisplayObject(String(name ? name : ""), depth));
}

CharacterHandle& CharacterHandle::operator=(const CharacterHandle& other) {
    if (this == &other) return *this;
    // Copied directly, since setCharacter would clear the owner when the other handle's object is
    // already gone.
    owner_ = other.owner_;
    character_ = other.getCharacter();
    return *this;
}

void CharacterHandle::setCharacter(Character* character) {
    if (character && character == getCharacter()) return;
    // Setting null clears the owner too, whereas an object that dies by itself leaves it in place.
    if (!character) {
        owner_ = nullptr;
        character_ = nullptr;
        return;
    }
    Player* player = character->getPlayer();
    // The owner is fixed now, since the player can't be reached through the handle once the object
    // is gone.
    owner_ = player ? player->getRenderFX() : nullptr;
    character_ = character;
}

CharacterHandle CharacterHandle::getParent() const {
    Character* character = getCharacter();
    return CharacterHandle(character ? character->getParent() : nullptr);
}

SpriteInstance* CharacterHandle::getClip() const {
    Character* character = getCharacter();
    // The class check guards the static_cast; a live object of another kind gives null just as a
    // dead one does.
    return character && character->is(CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(character)
                                                             : nullptr;
}

EditTextCharacter* CharacterHandle::getTextField() const {
    Character* character = getCharacter();
    return character && character->is(CLASS_EDIT_TEXT) ? static_cast<EditTextCharacter*>(character) : nullptr;
}

const String& CharacterHandle::getText() const {
    // Static because the method returns a reference, which must outlive the call.
    static const String empty;
    EditTextCharacter* field = getTextField();
    return field ? field->getText() : empty;
}

void CharacterHandle::setText(const String& text) {
    if (EditTextCharacter* field = getTextField()) field->setTextValue(text, false);
}

void CharacterHandle::setHtmlText(const String& html) {
    if (EditTextCharacter* field = getTextField()) field->setTextValue(html, true);
}

void CharacterHandle::preloadGlyphs() {
    if (EditTextCharacter* field = getTextField()) field->preloadGlyphs();
}

Character* CharacterHandle::loadMovie(const char* url) {
    Character* character = getCharacter();
    // The environment below needs a player, so an object without one loads nothing.
    if (!character || !character->getPlayer()) return nullptr;
    ASEnvironment env(character->getPlayer());
    env.setTarget(character);
    return env.loadFile(url, ASValue(static_cast<ASObject*>(character)));
}

void CharacterHandle::setMember(const String& name, const ASValue& value) {
    if (Character* character = getCharacter()) character->setMemberAt(character->findSlot(name), name, value);
}

ASValue CharacterHandle::getMember(const String& name) const {
    ASValue out;
    Character* character = getCharacter();
    // A failed lookup is set to undefined explicitly, so nothing it may have written gets out.
    if (!character || !character->getMemberAt(character->findSlot(name), name, &out)) out.setUndefined();
    return out;
}

ASValue CharacterHandle::invokeMethod(const char* name, const ASValue* args, int argCount) const {
    ASValue result;
    // The qualifier is needed: inside the class the plain name would find this method, not the
    // free function.
    if (Character* character = getCharacter()) plume::invokeMethod(&result, character, name, args, argCount);
    return result;
}

void CharacterHandle::setDisplayCallback(Character::DisplayCallback callback, void* userData) {
    if (Character* character = getCharacter()) character->setDisplayCallback(callback, userData);
}

bool CharacterHandle::gotoLabel(const char* label, int playState) {
    SpriteInstance* clip = getClip();
    // The play state is set only after the jump succeeds, so a missing label doesn't start or stop
    // the clip.
    if (!clip || !label || !clip->gotoLabeledFrame(StringI(label))) return false;
    clip->setPlayState(playState);
    return true;
}

bool CharacterHandle::gotoAndPlay(const char* label) {
    return gotoLabel(label, Character::PLAYING);
}

bool CharacterHandle::gotoAndStop(const char* label) {
    return gotoLabel(label, Character::STOPPED);
}

int CharacterHandle::getFrameForLabel(const char* label) const {
    SpriteInstance* clip = getClip();
    int frame = -1;
    if (!clip || !label) return -1;
    auto* definition = static_cast<MovieDefinition*>(clip->getCharacterDef());
    if (!definition || !definition->getLabeledFrame(StringI(label), &frame)) return -1;
    return frame;
}

void CharacterHandle::gotoFrameAndPlay(int frame) {
    if (SpriteInstance* clip = getClip()) {
        // The play state is set after the jump, so it holds whatever the jump does to it.
        clip->gotoFrame(frame);
        clip->setPlayState(Character::PLAYING);
    }
}

void CharacterHandle::gotoFrameAndStop(int frame) {
    if (SpriteInstance* clip = getClip()) {
        clip->gotoFrame(frame);
        clip->setPlayState(Character::STOPPED);
    }
}

int CharacterHandle::getCurrentFrame() const {
    SpriteInstance* clip = getClip();
    return clip ? clip->getCurrentFrame() : 0;
}

String CharacterHandle::getCurrentLabel() const {
    SpriteInstance* clip = getClip();
    auto* definition = clip ? static_cast<MovieDefinition*>(clip->getCharacterDef()) : nullptr;
    // A definition is only found through a clip, so clip is not null when it is used here.
    const String* label = definition ? definition->getFrameLabel(clip->getCurrentFrame()) : nullptr;
    return label ? *label : String();
}

bool CharacterHandle::isPlaying() const {
    SpriteInstance* clip = getClip();
    return clip && clip->getPlayState() == Character::PLAYING;
}

bool CharacterHandle::isVisible() const {
    Character* character = getCharacter();
    return character && character->getVisible();
}

void CharacterHandle::setVisible(bool visible) {
    Character* character = getCharacter();
    if (!character) return;
    // The object is invalidated only on a real change, and before the flag flips.
    if (character->getVisible() != visible) character->invalidate();
    character->setVisible(visible);
}

bool CharacterHandle::isEnabled() const {
    Character* character = getCharacter();
    return character && character->isEnabled();
}

void CharacterHandle::setEnabled(bool enabled) {
    // Narrower than isEnabled: only clips can be switched, while any character can be asked.
    if (SpriteInstance* clip = getClip()) clip->setEnabled(enabled);
}

int CharacterHandle::getNextHighestDepth() const {
    SpriteInstance* clip = getClip();
    return clip ? plume::getNextHighestDepth(clip->getDisplayList()) : 0;
}

Point CharacterHandle::getPosition() const {
    Character* character = getCharacter();
    if (!character) return Point();
    return Point(character->getMatrix().tx, character->getMatrix().ty);
}

void CharacterHandle::setPosition(const Point& point) {
    Character* character = getCharacter();
    if (!character) return;
    // Works on a copy so scale and skew carry over; NaN or infinity becomes 0. From (10, 20),
    // setX(NaN) gives (0, 20).
    Matrix matrix = character->getMatrix();
    matrix.tx = finiteOrZero(point.x);
    matrix.ty = finiteOrZero(point.y);
    setMatrix(matrix);
}

void CharacterHandle::setX(float x) {
    // Goes through setPosition, so setX followed by setY invalidates the object twice; one
    // setPosition does it once.
    setPosition(Point(x, getPosition().y));
}

void CharacterHandle::setY(float y) {
    setPosition(Point(getPosition().x, y));
}

void CharacterHandle::setMatrix(const Matrix& matrix) {
    Character* character = getCharacter();
    if (!character) return;
    character->setMatrix(matrix);
    // Without the dirty mark, a world matrix worked out from the old value could stay in use.
    character->markWorldMatrixDirty();
    character->invalidate();
}

Rect CharacterHandle::getBound() const {
    Rect bound;
    if (Character* character = getCharacter()) character->getBound(&bound);
    return bound;
}

void CharacterHandle::setAlpha(float alpha) {
    // Built new, not from the object's current one, so an earlier colour transform is replaced
    // along with the alpha.
    CxForm cxform;
    cxform.m[3][0] = finiteOrZero(alpha);
    setCxForm(cxform);
}

void CharacterHandle::setCxForm(const CxForm& cxform) {
    Character* character = getCharacter();
    if (!character) return;
    character->setCxForm(cxform);
    character->markWorldCxFormDirty();
    character->invalidate();
}

} // namespace plume
