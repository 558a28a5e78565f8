// The members of Sprite and MovieClip of the package flash.display that stand on the clip's timeline.
#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASFrameLabel.h"
#include "plume/as3/ASGraphics.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Finite.h"
#include "plume/base/Log.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASProperty.h"
#include "plume/script/ClassIds.h"

#include <cmath>
#include <vector>

namespace plume {

// Gives the natives below their clip. The class id is tested before the static_cast, so a missing
// `this` or one of another class gives null, and the native then returns without touching the clip
// or the result.
SpriteInstance* thisClip(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_SPRITE_INSTANCE)
               ? static_cast<SpriteInstance*>(call.thisPtr)
               : nullptr;
}

namespace {

void nativePlay(const FunctionCall& call) {
    if (SpriteInstance* c = thisClip(call)) c->setPlayState(Character::PLAYING);
}

void nativeStop(const FunctionCall& call) {
    if (SpriteInstance* c = thisClip(call)) c->setPlayState(Character::STOPPED);
}

// A string, or a number that is not NaN.
bool frameArg(const FunctionCall& call, String* out) {
    const ASValue& frame = call.arg(0);
    // Any other value is refused here and `out` stays as it was; both goto natives then leave the
    // clip's frame and play state alone.
    if (!frame.isString() && !(frame.getType() == ASValue::NUMBER && !std::isnan(frame.toNumber())))
        return false;
    // A number leaves as text, so labels and frame numbers take the same way through
    // gotoFrameOrLabel.
    String buffer;
    *out = frame.toString(buffer);
    return true;
}

void nativeGotoAndPlay(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    if (call.nargs < 1) {
        logError("error: sprite_goto_and_play needs one arg\n");
        return;
    }
    String frame;
    // The clip starts to play only if the jump succeeded; with an unknown target it keeps its old
    // play state.
    if (frameArg(call, &frame) && c->gotoFrameOrLabel(frame)) c->setPlayState(Character::PLAYING);
}

void nativeGotoAndStop(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    if (call.nargs < 1) {
        logError("error: sprite_goto_and_stop needs one arg\n");
        return;
    }
    String frame;
    if (!frameArg(call, &frame)) return;
    // Unlike in nativeGotoAndPlay the outcome of the jump is not asked for: an argument of the
    // right type stops the clip even if no such frame or label is found.
    c->gotoFrameOrLabel(frame);
    c->setPlayState(Character::STOPPED);
}

void nativeNextFrame(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    if (c->getCurrentFrame() < c->getFrameCount()) c->gotoFrame(c->getCurrentFrame() + 1);
    c->setPlayState(Character::STOPPED);
}

void nativePrevFrame(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    // Frames count from 0 here. From frame 3 the clip goes to 2; on frame 0 it stays, but is
    // stopped all the same.
    if (c->getCurrentFrame() > 0) c->gotoFrame(c->getCurrentFrame() - 1);
    c->setPlayState(Character::STOPPED);
}

// These fill in for the bounds a script leaves out once it has given the first one.
constexpr float kNoBoundLow = -9999;
constexpr float kNoBoundHigh = 9999;

// startDrag(lock centre, left, top, right, bottom): bounds only with a second argument.
void nativeStartDrag(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    Character::DragState drag;
    drag.character = c;
    drag.lockCenter = call.nargs > 0 && call.arg(0).toBool();
    // Arguments 1 to 4 become xMin, yMin, xMax and yMax. startDrag(true, 10) gives xMin 10, yMin
    // -9999 and 9999 for both xMax and yMax. With no second argument hasBounds keeps its default.
    if (call.nargs > 1) {
        drag.hasBounds = true;
        drag.xMin = float(call.arg(1).toNumber());
        drag.yMin = call.nargs > 2 ? float(call.arg(2).toNumber()) : kNoBoundLow;
        drag.xMax = call.nargs > 3 ? float(call.arg(3).toNumber()) : kNoBoundHigh;
        drag.yMax = call.nargs > 4 ? float(call.arg(4).toNumber()) : kNoBoundHigh;
    }
    c->setDragState(drag);
}

void nativeStopDrag(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    Character::DragState drag;
    c->getDragState(&drag);
    // The drag state can name another clip, whose drag must go on when this one is told to stop.
    if (drag.character.get() == c) c->stopDrag();
}

// The clip's drawing object, as its `graphics` member.
void nativeGraphics(const FunctionCall& call) {
    if (SpriteInstance* c = thisClip(call)) call.result->setObject(ASGraphics::of(c));
}

// addFrameScript(frame, function, frame, function, ...): a last unpaired argument is ignored.
void nativeAddFrameScript(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    // Testing i + 1 keeps arg(i + 1) within the arguments: with three of them i = 0 passes and i =
    // 2 ends the loop.
    for (int i = 0; i + 1 < call.nargs; i += 2)
        c->addFrameScript(saturatedInt(call.arg(i).toNumber()), call.arg(i + 1).toFunction());
}

// A clip without a definition, or with one that is no MovieDefinition, gives an empty list, so
// currentLabels becomes an empty array and currentLabel null. The class id must be tested before
// the cast.
std::vector<MovieDefinition::NamedFrame> namedFrames(SpriteInstance* c) {
    std::vector<MovieDefinition::NamedFrame> frames;
    CharacterDef* definition = c->getCharacterDef();
    if (definition && definition->is(CLASS_MOVIE_DEFINITION))
        static_cast<MovieDefinition*>(definition)->getNamedFrames(&frames);
    return frames;
}

// currentLabels: one FrameLabel per label of the clip's timeline, in frame order.
void nativeCurrentLabels(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    Player* player = c->getPlayer();
    // The smart pointer holds the array while the loop creates further objects, until the result
    // takes it over.
    smart_ptr<ASArray> labels(ASArray::create(player));
    for (const MovieDefinition::NamedFrame& named : namedFrames(c)) {
        // FrameLabel is made by name through the engine, so it is an instance of the registered
        // class. If that gives null or an object of another class, the label is left out and the
        // rest still follow.
        ASObject* made = player->getAS3Engine()->createObject(String("flash.display"), String("FrameLabel"));
        if (!made || !made->is(ASFrameLabel::kClassId)) continue;
        auto* label = static_cast<ASFrameLabel*>(made);
        label->frame = named.frame;
        label->name = *named.name;
        labels->push(ASValue(made));
    }
    call.result->setObject(labels.get());
}

// currentLabel: the last label at or before the current frame, null without one.
void nativeCurrentLabel(const FunctionCall& call) {
    SpriteInstance* c = thisClip(call);
    if (!c) return;
    // Holds the name pointer copied out of an entry, not the entry's address, because the vector
    // that namedFrames returns is gone once the loop ends.
    const String* found = nullptr;
    for (const MovieDefinition::NamedFrame& named : namedFrames(c))
        if (named.frame <= c->getCurrentFrame()) found = named.name;
    // The loop has no break, so a later match replaces an earlier one and the list must be in
    // frame order. With labels on frames 0 and 10, frame 5 gives the first and frame 12 the
    // second.
    if (found)
        call.result->setString(*found);
    else
        call.result->setObject(nullptr);
}

} // namespace

// Puts the native function in a property, so that script reads the member by its plain name
// instead of calling it.
void addBuiltinGetter(ASClass* klass, const char* name, NativeFunction getter) {
    ASValue property;
    property.setProperty(
        new ASProperty(ASValue(static_cast<ASObject*>(new ASCppFunction(klass->getPlayer(), getter))),
                       ASValue()),
        nullptr);
    klass->addBuiltinMethod(String(name), property);
}

// Both classes must already exist. Only `graphics` goes on Sprite; the playing, dragging and label
// members are added to MovieClip alone.
void registerClipMembers(ASClass* sprite, ASClass* movieClip) {
    // A class takes its super class's builtins when it is made, so MovieClip needs its own copy.
    for (ASClass* klass : {sprite, movieClip})
        addBuiltinGetter(klass, "graphics", &nativeGraphics);
    const char* const names[] = {"play",      "stop",      "gotoAndPlay", "gotoAndStop",   "nextFrame",
                                 "prevFrame", "startDrag", "stopDrag",    "addFrameScript"};
    // Paired with `names` by position: a new member needs its entry at the same index in both
    // arrays, and the count passed below raised with them.
    const NativeFunction natives[] = {&nativePlay,        &nativeStop,      &nativeGotoAndPlay,
                                      &nativeGotoAndStop, &nativeNextFrame, &nativePrevFrame,
                                      &nativeStartDrag,   &nativeStopDrag,  &nativeAddFrameScript};
    addBuiltinMethods(movieClip, names, natives, 9);
    addBuiltinGetter(movieClip, "currentLabels", &nativeCurrentLabels);
    addBuiltinGetter(movieClip, "currentLabel", &nativeCurrentLabel);
}

} // namespace plume
