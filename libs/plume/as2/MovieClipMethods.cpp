// The movie clip methods of built-in table 1 that the clip's own interface covers.
#include "plume/as2/MovieClipMethods.h"

#include "plume/FunctionCall.h"
#include "plume/as2/ClipMethods.h"
#include "plume/as2/ClipTarget.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Natives.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"
#include "plume/script/NumberText.h"

#include <cmath>

namespace plume {

namespace {

// A whole number is a 1-based frame, any other text a label.
bool gotoFrameOrLabel(Character* clip, const ASValue& frame) {
    String buffer;
    const String& text = frame.toString(buffer);
    const double number = parseNumber(text.c_str());
    // Scripts count frames from 1 and the clip from 0, so both 3 and "3" go to index 2. Because
    // numbers are tried first, a label that reads as a number cannot be reached from here.
    if (!std::isnan(number)) return clip->gotoFrame(toInt32(number) - 1);
    return clip->gotoLabeledFrame(StringI(text.c_str()));
}

// Lets through what gotoFrameOrLabel can use: any string and any number but NaN. For undefined,
// objects and the like the goto methods return without touching the clip.
bool isFrameValue(const ASValue& value) {
    return value.isString() || (value.getType() == ASValue::NUMBER && !std::isnan(value.toNumber()));
}

void play(const FunctionCall& call) {
    if (Character* clip = targetClipCharacter(call)) clip->setPlayState(Character::PLAYING);
}

void stop(const FunctionCall& call) {
    if (Character* clip = targetClipCharacter(call)) clip->setPlayState(Character::STOPPED);
}

// Stops the clip even when the label is not found, since the result of the jump is not looked at;
// gotoAndPlay differs in this.
void gotoAndStop(const FunctionCall& call) {
    Character* clip = targetClipCharacter(call);
    // Checked before the clip, so a call without arguments is logged whether or not there is a
    // clip.
    if (call.nargs < 1) {
        logError("error: sprite_goto_and_stop needs one arg\n");
        return;
    }
    if (!clip || !isFrameValue(call.arg(0))) return;
    gotoFrameOrLabel(clip, call.arg(0));
    clip->setPlayState(Character::STOPPED);
}

void gotoAndPlay(const FunctionCall& call) {
    Character* clip = targetClipCharacter(call);
    if (call.nargs < 1) {
        logError("error: sprite_goto_and_play needs one arg\n");
        return;
    }
    if (!clip || !isFrameValue(call.arg(0))) return;
    // Plays only after a jump that succeeded: with an unknown label the clip keeps its play state.
    if (gotoFrameOrLabel(clip, call.arg(0))) clip->setPlayState(Character::PLAYING);
}

// The clip is stopped whether or not a step was made, as in prevFrame.
void nextFrame(const FunctionCall& call) {
    Character* clip = targetClipCharacter(call);
    if (!clip) return;
    if (clip->getCurrentFrame() < clip->getFrameCount()) clip->gotoFrame(clip->getCurrentFrame() + 1);
    clip->setPlayState(Character::STOPPED);
}

void prevFrame(const FunctionCall& call) {
    Character* clip = targetClipCharacter(call);
    if (!clip) return;
    // Frames count from 0, so the first frame has none before it; there the clip is only stopped.
    if (clip->getCurrentFrame() >= 1) clip->gotoFrame(clip->getCurrentFrame() - 1);
    clip->setPlayState(Character::STOPPED);
}

// Of `this` when it is a clip, else of the target character of any kind.
void getDepth(const FunctionCall& call) {
    Character* character = asClipCharacter(call.thisPtr);
    if (!character && call.env) character = call.env->getTarget();
    // Takes off the offset that createTextField adds, so a field created at depth 5 reports 5 and
    // not its place in the display list. Without a character the result is left untouched.
    if (character) call.result->setNumber(character->getDepth() - kScriptDepthOffset);
}

// Works like the removeSprite action: the parent removes the child, named by depth and id. A clip
// whose parent is no clip stays.
void removeMovieClip(const FunctionCall& call) {
    Character* clip = targetClipCharacter(call);
    Character* parent = clip ? asClipCharacter(clip->getParent()) : nullptr;
    if (parent) parent->removeDisplayObject(clip->getDepth(), clip->getId());
}

// Only real numbers count. The string "12", undefined and NaN all become 0, so hitTest never gets
// a NaN coordinate.
float coordinate(const ASValue& value) {
    const double number = value.getType() == ASValue::NUMBER ? value.toNumber() : 0;
    return std::isnan(number) ? 0.0f : float(number);
}

void hitTest(const FunctionCall& call) {
    // Set first, so that each early return below answers false.
    call.result->setBool(false);
    Character* clip = targetClipCharacter(call);
    if (call.nargs == 0) {
        logError("hitTest() wrong parameters\n");
        return;
    }
    if (call.nargs == 1) {
        // With one argument the clip is tested against another character, given as an object or as
        // whatever else findTarget resolves.
        ASObject* other = call.env ? call.env->findTarget(call.arg(0)) : nullptr;
        if (!other || !other->is(CLASS_CHARACTER)) {
            logError("hitTest: can't find target\n");
            return;
        }
        if (clip) call.result->setBool(clip->hitTestObject(static_cast<Character*>(other)));
        return;
    }
    // With more arguments the first two are a point. The third asks for a test against the shape
    // and counts only when exactly three are given.
    const bool shape = call.nargs == 3 && call.arg(2).toBool();
    if (clip) call.result->setBool(clip->hitTest(coordinate(call.arg(0)), coordinate(call.arg(1)), shape));
}

// loadMovie and unloadMovie act on `this` itself, not on the target clip.
void loadMovie(const FunctionCall& call) {
    if (call.nargs < 1 || !call.env) return;
    String url;
    // The clip to load into is passed as a value made from `this`. Without a URL or an environment
    // nothing happens.
    call.env->loadFile(call.arg(0).toString(url).c_str(), ASValue(call.thisPtr));
}

// Takes the same loadFile route as loadMovie but needs no argument.
void unloadMovie(const FunctionCall& call) {
    if (call.env) call.env->loadFile("", ASValue(call.thisPtr));
}

// Script names and their natives. The two can differ, as with "clear" and clearDrawing; the left
// one is what scripts see. Natives used here without a body above, such as createTextField, follow
// the same FunctionCall convention and are declared in the headers.
const BuiltinMethod kMovieClipMethods[] = {
    {"play", play},
    {"stop", stop},
    {"gotoAndStop", gotoAndStop},
    {"gotoAndPlay", gotoAndPlay},
    {"nextFrame", nextFrame},
    {"prevFrame", prevFrame},
    {"getBytesLoaded", getBytesLoaded},
    {"getBytesTotal", getBytesTotal},
    {"swapDepths", swapDepths},
    {"duplicateMovieClip", duplicateMovieClip},
    {"getDepth", getDepth},
    {"createEmptyMovieClip", createEmptyMovieClip},
    {"removeMovieClip", removeMovieClip},
    {"hitTest", hitTest},
    {"getBounds", getBounds},
    {"localToGlobal", localToGlobal},
    {"globalToLocal", globalToLocal},
    {"startDrag", startDrag},
    {"stopDrag", stopDrag},
    {"loadMovie", loadMovie},
    {"unloadMovie", unloadMovie},
    {"getNextHighestDepth", getNextHighestDepth},
    {"getInstanceAtDepth", getInstanceAtDepth},
    {"createTextField", createTextField},
    {"attachMovie", attachMovie},
    {"beginFill", beginFill},
    {"endFill", endFill},
    {"lineTo", lineTo},
    {"moveTo", moveTo},
    {"curveTo", curveTo},
    {"clear", clearDrawing},
    {"lineStyle", lineStyle},
    {"setFPS", setFPS},
};

} // namespace

// Fills the built-in table for movie clips rather than a single object, unlike createMathObject,
// which installs its functions on the object it returns.
void buildMovieClipMethods() {
    installMethods(BUILTIN_MOVIE_CLIP, kMovieClipMethods);
}

} // namespace plume
