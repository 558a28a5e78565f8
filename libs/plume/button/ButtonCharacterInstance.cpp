/*
 * Runs placed buttons: the constructor makes one child per record of the shared definition, and
 * the mouse state decides which of them advance, draw and count for the bound. Events enter
 * through onEvent(), which sets the new state, plays the transition's sound and then runs the
 * matching actions in the parent clip. Hit testing works on the definition's hit records instead
 * of the children, so the area that takes the mouse stays the same in every state. Children and
 * records are paired by index throughout.
 */
#include "plume/button/ButtonCharacterInstance.h"

#include "plume/base/Log.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/button/ButtonCharacterDef.h"
#include "plume/display/DisplayDepth.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/script/ASEnvironment.h"
#include "plume/sound/SoundHandler.h"

#include <algorithm>
#include <cfloat>

namespace plume {

namespace {

constexpr uint32_t kTableKeys = 32;
constexpr uint32_t kNoKey = 0;

// The file format's key codes 1 to 31 as the player's key codes; 0 where none.
uint32_t keyForCode(int code) {
    static const uint32_t table[kTableKeys] = {
        kNoKey, 37,     39,     36,     35,     45,     46,     kNoKey, 8,      kNoKey, kNoKey,
        kNoKey, kNoKey, 13,     38,     40,     34,     33,     9,      kNoKey, kNoKey, kNoKey,
        kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey,
    };
    // Codes from 32 up are passed through, so 65 stays 65 while 14 becomes 38. The code must not
    // be negative, which the mask in keyCode() ensures.
    return code < int(kTableKeys) ? table[code] : uint32_t(code);
}

// The condition bits a mouse event answers, by event id.
int conditionsOf(uint8_t event) {
    switch (event) {
    case EventId::PRESS:
        return button_action::OVER_UP_TO_OVER_DOWN;
    case EventId::RELEASE:
        return button_action::OVER_DOWN_TO_OVER_UP;
    case EventId::RELEASE_OUTSIDE:
        return button_action::OUT_DOWN_TO_IDLE;
    case EventId::ROLL_OVER:
        return button_action::IDLE_TO_OVER_UP;
    case EventId::ROLL_OUT:
        return button_action::OVER_UP_TO_IDLE;
    case EventId::DRAG_OVER:
        return button_action::OUT_DOWN_TO_OVER_DOWN;
    case EventId::DRAG_OUT:
        return button_action::OVER_DOWN_TO_OUT_DOWN;
    default:
        return 0;
    }
}

// There are three states for the four mouse situations: a button held down with the mouse dragged
// off it shows its over state. Roll over, press, drag out and release outside lead through 2, 1, 2
// and 0.
int stateAfter(uint8_t event, int state) {
    switch (event) {
    case EventId::RELEASE:
    case EventId::ROLL_OVER:
    case EventId::DRAG_OUT:
        return button_character_instance::MOUSE_OVER;
    case EventId::PRESS:
    case EventId::DRAG_OVER:
        return button_character_instance::MOUSE_DOWN;
    case EventId::RELEASE_OUTSIDE:
    case EventId::ROLL_OUT:
        return button_character_instance::MOUSE_UP;
    default:
        return state;
    }
}

// The sound entry of a transition: roll out, roll over, press, release; -1 for none.
int soundEntryOf(uint8_t event) {
    switch (event) {
    case EventId::ROLL_OUT:
        return 0;
    case EventId::ROLL_OVER:
        return 1;
    case EventId::PRESS:
        return 2;
    case EventId::RELEASE:
        return 3;
    // The drag events and a release outside have no entry in DefineButtonSound.
    default:
        return -1;
    }
}

} // namespace

button_character_instance::button_character_instance(Player* player, button_character_definition* definition,
                                                     Character* parent, int id)
    : Character(player, parent, id, kClassId), definition_(definition) {
    // Without a movie the ids can't be looked up, and records not yet resolved get empty children.
    MovieDefinitionSub* movie = definition->getMovie();
    // A button showing itself, or nested past the limit, makes no states below it.
    if (displayLevel(this) >= kMaxDisplayDepth) {
        logError("error: a display object would lie more than %d levels deep; button %d shows nothing\n",
                 kMaxDisplayDepth, id);
        return;
    }
    // Both early returns leave children_ empty although the definition has records, so loops that
    // index the two together must run to children_.size().
    if (!roomForDisplayObjects(this)) return;
    for (button_record& record : definition->records()) {
        // The result is stored in the shared record: later instances skip the lookup, and
        // getTopmostMouseEntity() relies on it.
        if (!record.characterDef && movie) record.characterDef = movie->getCharacterDef(record.characterId);
        Character* child =
            record.characterDef ? record.characterDef->createCharacterInstance(this, id) : nullptr;
        if (child) {
            child->setMatrix(record.matrix);
            child->invalidate();
            child->setCxForm(record.cxform);
            child->invalidate();
        }
        // An empty entry is pushed too, otherwise the children behind it would be matched with the
        // wrong records.
        children_.push_back(smart_ptr<Character>(child));
    }
}

button_character_instance::~button_character_instance() = default;

// The hit flag plays no part, so a record that has only that flag is never drawn.
bool button_character_instance::inState(const button_record& record) const {
    return (record.up && mouseState_ == MOUSE_UP) || (record.down && mouseState_ == MOUSE_DOWN) ||
           (record.over && mouseState_ == MOUSE_OVER);
}

void button_character_instance::playTransitionSound(uint8_t event) const {
    const button_sound_def* sounds = definition_->sounds();
    SoundHandler* handler = getSoundHandler();
    const int entry = soundEntryOf(event);
    // The entry must be checked before it is used as an index, since drag events give -1.
    if (!sounds || !handler || entry < 0) return;
    const button_sound_def::entry& sound = sounds->sounds[entry];
    if (sound.soundId == 0 || !sound.sample) return;
    if (sound.info.stopPlayback)
        handler->stopSound(sound.sample->getSoundId());
    else
        handler->playSound(sound.sample->getSoundId(), sound.info.loopCount);
}

bool button_character_instance::runActions(const EventId& event) {
    // Not checked here: onEvent() has already turned away a button without a parent.
    Character* parent = getParent();
    bool ran = false;
    for (const button_action& action : definition_->actions()) {
        bool answers = false;
        if (event.id == EventId::KEY_PRESS) {
            const uint32_t key = keyForCode(action.keyCode());
            // Key code 0 marks an action without a key, and kNoKey a code without a counterpart;
            // neither may match an event whose key is 0. Conditions of 0x0200 give code 1, which
            // the table turns into 37.
            answers = action.keyCode() != 0 && key != kNoKey && key == event.keyCode;
        } else {
            // One action can answer several transitions: conditions 0x0C run on press (0x04) and
            // again on release (0x08).
            answers = (action.conditions & conditionsOf(event.id)) != 0;
        }
        if (!answers) continue;
        // At once, in the parent clip's environment, as the clip's doActions runs them.
        ASEnvironment* env = parent->getEnvironment();
        for (ActionBuffer* buffer : action.buffers)
            if (env) buffer->execute(env);
        ran = true;
    }
    return ran;
}

bool button_character_instance::onEvent(const EventId& event) {
    if (!getParent()) return false;
    // A script run below may remove the button. These references keep it and the action list that
    // runActions() is walking alive until the call returns.
    const smart_ptr<Character> self(this);
    const smart_ptr<button_character_definition> definition(definition_);
    if (event.id == EventId::KEY_PRESS) return runActions(event);
    // A range test, which relies on the mouse events having consecutive ids from PRESS to
    // DRAG_OUT. Key presses have left above, so they never change the state.
    if (event.id < EventId::PRESS || event.id > EventId::DRAG_OUT) return false;
    // Set before the actions run, so a script that asks for the state finds the new one.
    mouseState_ = stateAfter(event.id, mouseState_);
    playTransitionSound(event.id);
    return runActions(event);
}

void button_character_instance::advance(float seconds) {
    updateMatrices();
    const array<button_record>& records = definition_->records();
    for (int i = 0; i < children_.size(); ++i) {
        Character* child = children_[i].get();
        if (!child) continue;
        // Children of the other states stand still; they only get thisAlive() in place of an
        // advance.
        if (inState(records[i]))
            child->advance(seconds);
        else
            child->thisAlive();
    }
    Character::advance(seconds);
}

Character* button_character_instance::getTopmostMouseEntity(float x, float y) {
    if (!getVisible()) return nullptr;
    Matrix inverse;
    inverse.setInverse(getMatrix());
    // The point arrives in the parent's coordinates and goes through two inverses. With the button
    // at x 100 and a record at x 10, a point at 115 becomes 15 and then 5 in the character's own
    // space.
    const Point local = inverse.transform(Point{x, y});
    for (const button_record& record : definition_->records()) {
        if (!record.hitTest || !record.characterDef) continue;
        Matrix recordInverse;
        recordInverse.setInverse(record.matrix);
        const Point inRecord = recordInverse.transform(local);
        // The button itself is the answer, never one of its children.
        if (record.characterDef->pointTestLocal(inRecord.x, inRecord.y)) return this;
    }
    return nullptr;
}

// The shape flag makes no difference, as the hit records' shapes are tested either way.
bool button_character_instance::hitTest(float x, float y, bool) {
    return getTopmostMouseEntity(x, y) != nullptr;
}

int button_character_instance::getSubtreeHeight() const {
    int deepest = 0;
    for (const smart_ptr<Character>& child : children_)
        if (child) deepest = std::max(deepest, child->getSubtreeHeight());
    // The button counts as one level: without children the height is 1, and with a deepest child
    // of height 3 it is 4.
    return deepest + 1;
}

void button_character_instance::display() {
    if (!getVisible()) return;
    const array<button_record>& records = definition_->records();
    for (int i = 0; i < children_.size(); ++i)
        if (children_[i] && inState(records[i])) children_[i]->display();
    // Comes after the children, so whatever the callback draws follows them.
    invokeDisplayCallback();
}

void button_character_instance::getBound(Rect* bound) {
    const array<button_record>& records = definition_->records();
    if (records.empty()) return;
    // Starts inside out so that the first shown child replaces all four edges. If no child is in
    // the current state, the rectangle stays that way, with its minimum above its maximum.
    bound->xMin = bound->yMin = FLT_MAX;
    bound->xMax = bound->yMax = -FLT_MAX;
    for (int i = 0; i < children_.size(); ++i) {
        if (!children_[i] || !inState(records[i])) continue;
        Rect child;
        children_[i]->getBound(&child);
        // The child's bound is in the button's coordinates; this brings it into those of the
        // button's parent.
        getMatrix().transformRect(&child);
        bound->xMin = child.xMin < bound->xMin ? child.xMin : bound->xMin;
        bound->yMin = child.yMin < bound->yMin ? child.yMin : bound->yMin;
        bound->xMax = child.xMax > bound->xMax ? child.xMax : bound->xMax;
        bound->yMax = child.yMax > bound->yMax ? child.yMax : bound->yMax;
    }
}

CharacterDef* button_character_instance::getCharacterDef() {
    return definition_.get();
}

bool button_character_instance::hasKeypressEvent() const {
    for (const button_action& action : definition_->actions())
        if (action.keyCode() != 0) return true;
    return false;
}

bool button_character_instance::getTrackAsMenu() const {
    return definition_->getTrackAsMenu();
}

} // namespace plume
