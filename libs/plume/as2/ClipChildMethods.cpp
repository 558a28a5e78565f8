// The movie clip methods of children, depths, bounds, points and dragging. Script depths are the display
// list's less 16384.
#include "plume/as2/ClipMethods.h"
#include "plume/as2/ClipTarget.h"
#include "plume/base/Log.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/display/DisplayList.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/NumberConversion.h"

#include <cmath>

namespace plume {

namespace {

// The limit startDrag puts in place of a bounds argument that was left out, negated for the left
// and top sides.
constexpr float kNoDragLimit = 9999;

// Turns a script depth into a display list depth: script depth 5 gives 16389, and -16384 gives 0.
int scriptDepthArg(const FunctionCall& call, int i) {
    return toInt32(call.arg(i).toNumber()) + kScriptDepthOffset;
}

// String values only; anything else is the empty name.
String stringArg(const FunctionCall& call, int i) {
    return call.arg(i).isString() ? String(call.arg(i).toString()) : String();
}

// Null both for a null clip and for one whose definition is not a whole movie, such as a nested
// sprite. The byte count methods then answer 0.
MovieDefImpl* topMovie(SpriteInstance* clip) {
    CharacterDef* def = clip ? clip->getCharacterDef() : nullptr;
    return def && def->is(CLASS_MOVIE_DEF_IMPL) ? static_cast<MovieDefImpl*>(def) : nullptr;
}

// A value that holds no object is ignored, so callers can pass a script's optional initial members
// unchecked.
void copyMembers(const ASValue& from, ASObject* to) {
    ASObject* source = from.toObject();
    if (source && to) source->copyTo(to);
}

// The point object's x and y through the matrix, written back.
void mapPoint(const FunctionCall& call, const Matrix& matrix) {
    ASObject* point = call.nargs == 1 ? call.arg(0).toObject() : nullptr;
    if (!point) return;
    // A point without an x or y member is still processed: the missing coordinate enters the
    // matrix as NaN.
    ASValue x, y;
    const float px = point->getNamedMember(String("x"), &x) ? float(x.toNumber()) : NAN;
    const float py = point->getNamedMember(String("y"), &y) ? float(y.toNumber()) : NAN;
    // Both coordinates are read before either member is written, because under rotation or skew
    // each result depends on both inputs.
    const Point mapped = matrix.transform(Point(px, py));
    point->setNamedMember(String("x"), ASValue(double(mapped.x)));
    point->setNamedMember(String("y"), ASValue(double(mapped.y)));
}

// Exchanges two clips' depths for swapDepths, whether the other clip was passed as an object or
// found at a numeric depth. Both must be sprite instances under the same parent, since depths only
// compare within one display list; otherwise a message is logged and nothing changes.
void swapWith(SpriteInstance* clip, Character* other) {
    if (!other || !other->is(CLASS_SPRITE_INSTANCE)) {
        logError("It is impossible to swap NULL character\n");
        return;
    }
    SpriteInstance* parent = asClip(clip->getParent());
    if (!parent || other->getParent() != parent) {
        logError("MovieClips should have the same parent\n");
        return;
    }
    // The clip's own depth is saved before it is overwritten. The stored depths and the places in
    // the parent's display list must change together, so a step added between these lines would
    // see them disagree.
    const int depth = clip->getDepth();
    clip->setDepth(other->getDepth());
    other->setDepth(depth);
    swapInDisplayList(parent->getDisplayList(), clip, other);
}

} // namespace

void getBytesLoaded(const FunctionCall& call) {
    MovieDefImpl* movie = topMovie(targetClip(call));
    call.result->setNumber(movie ? movie->getLoadedBytes() : 0);
}

void getBytesTotal(const FunctionCall& call) {
    MovieDefImpl* movie = topMovie(targetClip(call));
    call.result->setNumber(movie ? movie->getFileBytes() : 0);
}

// A number is a script depth and an object is a clip to trade places with. At a numeric depth, an
// occupied place leads to a swap and a free one to a plain move. The root has no parent clip, so
// it can't be moved by number.
void swapDepths(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (call.nargs != 1) {
        logError("swapDepths needs one arg\n");
        return;
    }
    if (!clip) return;
    const ASValue& arg = call.arg(0);
    // NaN is kept out because converting it to an integer would give script depth 0; it falls
    // through to the invalid argument message instead.
    if (arg.getType() == ASValue::NUMBER && !std::isnan(arg.toNumber())) {
        const int depth = scriptDepthArg(call, 0);
        // Leaving here also keeps the search below from finding the clip itself and swapping it
        // with itself.
        if (depth == clip->getDepth()) return;
        SpriteInstance* parent = asClip(clip->getParent());
        if (!parent) {
            logError("can't do _root.swapDepths\n");
            return;
        }
        if (Character* other = findDisplayObjectByDepth(parent->getDisplayList(), depth))
            swapWith(clip, other);
        else
            changeDepthInDisplayList(parent->getDisplayList(), clip, depth);
        return;
    }
    if (arg.isObject()) {
        ASObject* other = arg.toObject();
        // An object that is no character is passed on as null, so that swapWith logs the failure.
        swapWith(clip, other && other->is(CLASS_CHARACTER) ? static_cast<Character*>(other) : nullptr);
        return;
    }
    logError("swapDepths has received invalid arg\n");
}

void duplicateMovieClip(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (call.nargs < 2) {
        logError("duplicateMovieClip needs 2 or 3 args\n");
        return;
    }
    if (!clip) return;
    SpriteInstance* copy = clip->cloneDisplayObject(stringArg(call, 0), scriptDepthArg(call, 1));
    // The optional third argument holds initial members, which can only be copied once the new
    // clip exists. When cloning gives null, nothing is copied and the result is null.
    if (copy && call.nargs == 3) copyMembers(call.arg(2), copy);
    call.result->setObject(copy);
}

void createEmptyMovieClip(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (call.nargs != 2) {
        logError("createEmptyMovieClip needs 2 args\n");
        return;
    }
    String name;
    if (clip)
        call.result->setObject(
            clip->createEmptyMovieClip(call.arg(0).toString(name), scriptDepthArg(call, 1)));
}

// Carries the clip's bounds from its parent's space to world space, then into the space of the
// target, which is the clip itself when there is no argument. With a parent shifted by 100 and a
// target whose world shift is 50, an xMin of 10 becomes 110 and then 60.
void getBounds(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (!clip) return;
    Character* space = clip;
    if (call.nargs == 1) {
        ASObject* target = call.arg(0).toObject();
        // An argument that is no character leaves the result unset rather than falling back to the
        // clip's own space.
        if (!target || !target->is(CLASS_CHARACTER)) return;
        space = static_cast<Character*>(target);
    }
    Rect bounds;
    clip->getBound(&bounds);
    // A clip without a parent skips this step: its bounds already count as world coordinates.
    if (Character* parent = clip->getParent()) parent->getWorldMatrix().transformRect(&bounds);
    Matrix toSpace;
    toSpace.setInverse(space->getWorldMatrix());
    toSpace.transformRect(&bounds);
    ASObject* result = new ASObject(clip->getPlayer());
    call.result->setObject(result);
    result->setMember(String("xMin"), ASValue(double(bounds.xMin)));
    result->setMember(String("yMin"), ASValue(double(bounds.yMin)));
    result->setMember(String("xMax"), ASValue(double(bounds.xMax)));
    result->setMember(String("yMax"), ASValue(double(bounds.yMax)));
}

void localToGlobal(const FunctionCall& call) {
    if (SpriteInstance* clip = targetClip(call)) mapPoint(call, clip->getWorldMatrix());
}

// The reverse of localToGlobal: the same mapping, through the inverse of the clip's world matrix.
void globalToLocal(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (!clip) return;
    Matrix inverse;
    inverse.setInverse(clip->getWorldMatrix());
    mapPoint(call, inverse);
}

// The arguments are the lock flag, then left, top, right and bottom. Bounds apply as soon as a
// second argument is present, and missing sides get the wide default: (true, 10) gives xMin 10,
// yMin -9999, and xMax and yMax 9999.
void startDrag(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (!clip) return;
    Character::DragState drag;
    drag.character = clip;
    drag.lockCenter = call.nargs > 0 && call.arg(0).toBool();
    drag.hasBounds = call.nargs >= 2;
    if (drag.hasBounds) {
        auto limit = [&](int i, float fallback) {
            return i < call.nargs ? float(call.arg(i).toNumber()) : fallback;
        };
        drag.xMin = limit(1, -kNoDragLimit);
        drag.yMin = limit(2, -kNoDragLimit);
        drag.xMax = limit(3, kNoDragLimit);
        drag.yMax = limit(4, kNoDragLimit);
    }
    clip->setDragState(drag);
}

void stopDrag(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (!clip) return;
    Character::DragState drag;
    clip->getDragState(&drag);
    // Only the clip being dragged can end the drag; a call on another clip leaves it running.
    if (drag.character.get() == clip) clip->stopDrag();
}

// Translates the display list's answer back to script depths, so a list depth of 16384 is reported
// as 0.
void getNextHighestDepth(const FunctionCall& call) {
    if (SpriteInstance* clip = targetClip(call))
        call.result->setNumber(plume::getNextHighestDepth(clip->getDisplayList()) - kScriptDepthOffset);
}

// Gives null when no depth is passed, and leaves the result alone when there is no target clip.
void getInstanceAtDepth(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (!clip) return;
    call.result->setObject(call.nargs >= 1
                               ? findDisplayObjectByDepth(clip->getDisplayList(), scriptDepthArg(call, 0))
                               : nullptr);
}

// The arguments are the exported name, the new clip's name, its script depth and an optional
// object of initial members. A name that is not a string counts as empty.
void attachMovie(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    if (call.nargs < 3) {
        logError("attachMovie needs 3 or 4 args\n");
        return;
    }
    if (!clip) return;
    SpriteInstance* attached =
        clip->attachMovie(stringArg(call, 0), stringArg(call, 1), scriptDepthArg(call, 2));
    if (attached && call.nargs > 3) copyMembers(call.arg(3), attached);
    call.result->setObject(attached);
}

void movieClipConstructor(const FunctionCall& call) {
    Player* player = call.env ? call.env->getPlayer() : nullptr;
    Root* root = player ? player->getRoot() : nullptr;
    Character* rootClip = root ? root->getRootMovie() : nullptr;
    if (!player) return;
    // The smart pointer keeps the new definition alive while the clip is constructed from its raw
    // pointer.
    smart_ptr<SpriteDefinition> empty(new SpriteDefinition(player, nullptr));
    call.result->setObject(new SpriteInstance(player, empty.get(), asClip(rootClip), rootClip, 0));
}

// The rate belongs to the root, so a call on any clip changes the speed of the whole movie.
void setFPS(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    Player* player = clip ? clip->getPlayer() : nullptr;
    Root* root = player ? player->getRoot() : nullptr;
    if (root && call.nargs == 1) root->setFrameRate(float(call.arg(0).toNumber()));
}

} // namespace plume
