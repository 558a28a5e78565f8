// The actions that drive the target clip, targets, properties and URLs.
#include "plume/as2/ActionRunner.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Player.h"
#include "plume/player/PropertyNumbers.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberText.h"
#include "plume/sound/SoundHandler.h"

#include <cmath>
#include <cstring>

namespace plume {

namespace {

constexpr char kCommandPrefix[] = "FSCommand:";
// The terminating zero is taken off, leaving the 10 characters that getUrl compares and then
// skips.
constexpr size_t kCommandPrefixLength = sizeof kCommandPrefix - 1;
// The three operands present in each drag plus the four sides of the rectangle.
constexpr int kConstrainedDragOperands = 7;

// Runs `act` on the current target clip and does nothing when there is none, so the handlers built
// on it need no null check.
template <class Act> void onTarget(ActionRunner& run, Act act) {
    if (Character* target = run.env()->getTarget()) act(target);
}

// Steps relative to the frame the clip stands on. No play state is set here, unlike the nextFrame
// and prevFrame methods of a clip, which stop it.
void frameStep(ActionRunner& run, int by) {
    onTarget(run, [by](Character* clip) { clip->gotoFrame(clip->getCurrentFrame() + by); });
}

void setPlay(ActionRunner& run, int state) {
    onTarget(run, [state](Character* clip) { clip->setPlayState(state); });
}

// Acts on the sound handler as a whole, not on the target clip, and does nothing when no handler
// is set.
void stopSounds(ActionRunner&) {
    if (SoundHandler* handler = getSoundHandler()) handler->stopAllSounds();
}

void gotoFrame(ActionRunner& run) {
    if (run.operandLength() < 2) return;
    // The frame is a 16-bit number, low byte first: the bytes 0x2C 0x01 give 44 + 256 = 300. Fewer
    // than two bytes are ignored above.
    const int frame = run.operands()[0] | (run.operands()[1] << 8);
    onTarget(run, [frame](Character* clip) { clip->gotoFrame(frame); });
}

void gotoLabel(ActionRunner& run) {
    const char* text = reinterpret_cast<const char*>(run.operands());
    // strnlen keeps the scan inside the operand bytes even when the text has no terminating zero.
    const int length = int(strnlen(text, size_t(run.operandLength())));
    const StringI label(String(text, length).c_str());
    onTarget(run, [&label](Character* clip) { clip->gotoLabeledFrame(label); });
}

// The frame index is 0-based as it stands: 2 is the third frame.
void gotoFrame2(ActionRunner& run) {
    run.need(1);
    // A first operand byte other than zero means play after the jump; zero or no byte at all means
    // stop.
    const int state = run.operandLength() > 0 && run.operands()[0] ? Character::PLAYING : Character::STOPPED;
    // Copied, because the operand is dropped before the jump. The drop also comes before the
    // target check, so the stack ends up the same with or without a clip.
    const ASValue frame(run.at(0));
    run.drop(1);
    Character* clip = run.env()->getTarget();
    if (!clip) return;
    bool moved = false;
    if (frame.isString()) {
        const double number = parseNumber(frame.toString());
        // The label is tried first, so a frame labelled "5" wins over frame index 5; the number is
        // used only when no such label exists. The clip's gotoAndPlay method works the other way
        // round.
        moved = clip->gotoLabeledFrame(StringI(frame.toString()));
        if (!moved && !std::isnan(number)) {
            clip->gotoFrame(toInt32(number));
            moved = true;
        }
    } else if (frame.getType() == ASValue::NUMBER && !std::isnan(frame.toNumber())) {
        clip->gotoFrame(toInt32(frame.toNumber()));
        moved = true;
    }
    // An unknown label, a NaN or a value of another type moves nothing and leaves the clip playing
    // or stopped as it was.
    if (moved) clip->setPlayState(state);
}

// Takes one operand off the stack and has no other effect.
void popOne(ActionRunner& run) {
    run.drop(1);
}

// Call: runs the actions of a frame of the target clip now.
void callFrame(ActionRunner& run) {
    run.need(1);
    const ASValue frame(run.at(0));
    run.drop(1);
    Character* target = run.env()->getTarget();
    // Only a sprite instance has frame actions to call. For another target the operand is already
    // gone and nothing runs.
    if (target && target->is(CLASS_SPRITE_INSTANCE))
        static_cast<SpriteInstance*>(target)->callFrameActions(frame);
}

// Changes the target that later actions of the run work on. The text comes from the operand bytes
// here and from the stack in setTarget2; both then go through setTargetByValue together with the
// run's entry target.
void setTarget(ActionRunner& run) {
    const char* text = reinterpret_cast<const char*>(run.operands());
    const int length = int(strnlen(text, size_t(run.operandLength())));
    run.env()->setTargetByValue(ASValue(String(text, length).c_str()), run.entryTarget());
}

void setTarget2(ActionRunner& run) {
    run.need(1);
    const ASValue value(run.at(0));
    run.drop(1);
    run.env()->setTargetByValue(value, run.entryTarget());
}

// Takes the target from below and the property number from the top. One value is pushed in their
// place even when no character is found, so the script's stack stays balanced.
void getProperty(ActionRunner& run) {
    run.need(2);
    ASObject* target = run.env()->findTarget(run.at(1));
    ASValue value;
    if (target && target->is(CLASS_CHARACTER))
        getPropertyByNumber(&value, target, toInt32(run.at(0).toNumber()));
    run.replace(2, value);
}

// From the deepest operand up: target, property number, new value. They are dropped last because
// the value is passed straight from the stack.
void setProperty(ActionRunner& run) {
    run.need(3);
    ASObject* target = run.env()->findTarget(run.at(2));
    if (target && target->is(CLASS_CHARACTER))
        setPropertyByNumber(target, toInt32(run.at(1).toNumber()), run.at(0));
    run.drop(3);
}

void removeSprite(ActionRunner& run) {
    run.need(1);
    ASObject* found = run.env()->findTarget(run.at(0));
    if (found && found->is(CLASS_CHARACTER)) {
        Character* clip = static_cast<Character*>(found);
        Character* parent = clip->getParent();
        // The parent does the removing, so a clip without a sprite instance as parent stays where
        // it is.
        if (parent && parent->is(CLASS_SPRITE_INSTANCE))
            parent->removeDisplayObject(clip->getDepth(), clip->getId());
    }
    run.drop(1);
}

// duplicateMovieClip: the source is a display object or the variable a text names.
void cloneSprite(ActionRunner& run) {
    run.need(3);
    // From the deepest operand up: source, new name, depth. A source that is no character object
    // is read as text and looked up as a variable, with the run's `with` scopes taken into
    // account.
    ASObject* source = run.at(2).toObject();
    if (!source || !source->is(CLASS_CHARACTER)) {
        String buffer;
        source = run.env()->getVariable(run.at(2).toString(buffer), run.with()).toObject();
    }
    if (source && source->is(CLASS_SPRITE_INSTANCE)) {
        String buffer;
        // An own copy of the name, which may otherwise refer to the buffer or to the operand.
        const String name(run.at(1).toString(buffer));
        static_cast<SpriteInstance*>(source)->cloneDisplayObject(name, toInt32(run.at(0).toNumber()));
    }
    run.drop(3);
}

// The rectangle's four values lie below the three when the drag is constrained: x min deepest.
void startDragAction(ActionRunner& run) {
    // The flag in the third operand decides how many there are, so three are asked for first and
    // all seven only once the flag is known to be set.
    run.need(3);
    const bool constrained = run.at(2).toBool();
    ASObject* found = run.env()->findTarget(run.at(0));
    // An unknown target is logged, yet the operands are still read and dropped so that the stack
    // comes out right.
    Character* target = found && found->is(CLASS_CHARACTER) ? static_cast<Character*>(found) : nullptr;
    if (!target) logError("error: startDrag of invalid target '%s'.\n", run.at(0).toString());
    Character::DragState drag;
    drag.character = target;
    drag.lockCenter = run.at(1).toBool();
    drag.hasBounds = constrained;
    if (constrained) {
        run.need(kConstrainedDragOperands);
        drag.xMin = float(run.at(6).toNumber());
        drag.yMin = float(run.at(5).toNumber());
        drag.xMax = float(run.at(4).toNumber());
        drag.yMax = float(run.at(3).toNumber());
    }
    // Must match what was read: 7 with a rectangle, 3 without.
    run.drop(constrained ? kConstrainedDragOperands : 3);
    Character* root = target ? target->getRootMovie() : nullptr;
    // The drag is kept by the target's root movie, which is also where endDrag ends it.
    if (root) root->setDragState(drag);
}

void endDrag(ActionRunner& run) {
    Character* target = run.env()->getTarget();
    Character* root = target ? target->getRootMovie() : nullptr;
    if (root) root->stopDrag();
}

// Shared end of both URL actions. "FSCommand:quit" calls fsCommand with "quit" and the target text
// as its argument; the prefix is matched with its exact case. Such a URL never goes on to
// loadFile, even when there is no Player.
void getUrl(ActionRunner& run, const char* url, const char* target) {
    if (std::strncmp(url, kCommandPrefix, kCommandPrefixLength) == 0) {
        if (Player* player = run.player()) player->fsCommand(url + kCommandPrefixLength, target);
        return;
    }
    run.env()->loadFile(url, ASValue(target));
}

void getUrlAction(ActionRunner& run) {
    const char* url = reinterpret_cast<const char*>(run.operands());
    const int length = run.operandLength();
    const int urlLength = int(strnlen(url, size_t(length)));
    const String first(url, urlLength);
    // The operand holds two texts, each ended by a zero byte. For "m.swf", zero, "_a", zero the
    // length is 9 and urlLength 5, so rest is 3 and the target starts at offset 6. Without the
    // first zero rest is -1 and the target is empty.
    const int rest = length - urlLength - 1;
    const String second(rest > 0 ? url + urlLength + 1 : "",
                        rest > 0 ? int(strnlen(url + urlLength + 1, size_t(rest))) : 0);
    getUrl(run, first.c_str(), second.c_str());
}

void getUrl2(ActionRunner& run) {
    run.need(2);
    String buffer;
    // Both texts are copied before the drop, since getUrl works on plain pointers after the
    // operands have gone.
    const String url(run.at(1).toString(buffer));
    const String target(run.at(0).toString());
    run.drop(2);
    getUrl(run, url.c_str(), target.c_str());
}

} // namespace

// Enters each handler under its action code. Handlers that read operand bytes, such as gotoFrame
// and setTarget, stand at 0x81 and above; the lambdas only fill in the second argument of
// frameStep and setPlay.
void addMovieActions(ActionTable& table) {
    table.handlers[0x04] = [](ActionRunner& r) { frameStep(r, 1); };
    table.handlers[0x05] = [](ActionRunner& r) { frameStep(r, -1); };
    table.handlers[0x06] = [](ActionRunner& r) { setPlay(r, Character::PLAYING); };
    table.handlers[0x07] = [](ActionRunner& r) { setPlay(r, Character::STOPPED); };
    table.handlers[0x09] = stopSounds;
    table.handlers[0x81] = gotoFrame;
    table.handlers[0x8C] = gotoLabel;
    table.handlers[0x9F] = gotoFrame2;
    table.handlers[0x8D] = popOne;
    table.handlers[0x9E] = callFrame;
    table.handlers[0x8B] = setTarget;
    table.handlers[0x20] = setTarget2;
    table.handlers[0x22] = getProperty;
    table.handlers[0x23] = setProperty;
    table.handlers[0x24] = cloneSprite;
    table.handlers[0x25] = removeSprite;
    table.handlers[0x27] = startDragAction;
    table.handlers[0x28] = endDrag;
    table.handlers[0x83] = getUrlAction;
    table.handlers[0x9A] = getUrl2;
}

} // namespace plume
