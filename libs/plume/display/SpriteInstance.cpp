/*
 * Plays a movie clip's timeline and ties it to its children, scripts, drawing and input. An
 * advance runs the actions left by jumps, steps to the next frame, executes its tags, runs what
 * they queued and then goes on to the container's advance. Tags queue action buffers instead of
 * running them, so a frame's display list is built before its script sees it. Jumps rebuild the
 * list by replaying or reversing the tags between two frames. Mouse and drag state are kept by the
 * root clip, to which other clips forward. The action runner must be installed first, or queued
 * buffers are dropped.
 */
#include "plume/display/SpriteInstance.h"

#include "plume/player/Natives.h"

#include "plume/ASValue.h"
#include "plume/as2/ASColorTransform.h"
#include "plume/as2/ASMatrix.h"
#include "plume/as2/ASTransform.h"
#include "plume/base/Finite.h"
#include "plume/base/Log.h"
#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/display/ASBitmapFilter.h"
#include "plume/display/ContainerEffect.h"
#include "plume/display/DisplayDepth.h"
#include "plume/display/GenericCharacter.h"
#include "plume/display/Transform3D.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/ControlTags.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderCache.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASFunction.h"
#include "plume/script/ASObject.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"
#include "plume/script/ScriptLimits.h"
#include "plume/shapes/Canvas.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace plume {

namespace {

constexpr int kNameMember = 13;
constexpr int kCurrentFrameMember = 4;
constexpr int kTotalFramesMember = 5;
constexpr int kEnabledMember = 42;
constexpr uint8_t kEventLoad = 10;
constexpr int kZMember = 84;
constexpr int kXRotationMember = 85;
constexpr int kYRotationMember = 86;
constexpr int kCameraDistanceSortMember = 88;
constexpr int kReflectionDistanceMember = 89;
constexpr int kReflectionAlphaMember = 90;
constexpr int kRenderCacheEnabledMember = 91;

// An id that is neither of the first two yields yRotation, so callers may pass only the three 3D
// members.
float* threeDValue(Character::TransformBlock& block, int id) {
    return id == kZMember ? &block.z : id == kXRotationMember ? &block.xRotation : &block.yRotation;
}
constexpr uint8_t kEventConstruct = 19;
constexpr uint8_t kEventEnterFrame = 12;
constexpr int kReflectionAlphaRow = 3;
constexpr int kFiltersMember = 51;
constexpr int kTransformMember = 43;
constexpr const char kEnterFrameAS2[] = "onEnterFrame";
constexpr const char kEnterFrameAS3[] = "enterFrame";
constexpr const char kMouseHandlerPrefixAS3[] = "mouse";
// The ActionScript 2 handlers that make a clip take the pointer, spelled exactly so.
constexpr const char* kMouseHandlersAS2[] = {"onKeyPress", "onRelease",        "onDragOver", "onDragOut",
                                             "onPress",    "onReleaseOutside", "onRollout",  "onRollover"};
constexpr int kInlineBuffers = 32;
constexpr int kDepthShift = 16;
constexpr float kFirstDisplaySeconds = 1.0f;
constexpr int kSpriteDefinitionClass = 15;
constexpr const char kButtonMark[] = "btn";
constexpr const char kFrameScriptName[] = "<Frame Script>";

// Null until setActionRunner is called; until then runActions empties its queue without running
// anything.
SpriteInstance::ActionRunner& actionRunner() {
    static SpriteInstance::ActionRunner runner = nullptr;
    return runner;
}

// Tries the part at each position of the text, ignoring case: "okBtn_2" contains "btn" from its
// third letter. An empty text contains nothing.
bool containsNoCase(const char* text, const char* part) {
    const size_t length = std::strlen(part);
    for (; *text; ++text)
        if (strncasecmp(text, part, length) == 0) return true;
    return false;
}

void sendEvent(Character* character, uint8_t id) {
    EventId event;
    event.id = id;
    character->onEvent(event);
}

template <class Visit> void forEachTag(const MovieDefinition::FrameList* tags, Visit visit) {
    if (!tags) return;
    for (int i = 0; i < tags->size(); ++i)
        visit((*tags)[i]);
}

} // namespace

SpriteInstance::AS3Hooks& as3Hooks() {
    static SpriteInstance::AS3Hooks hooks;
    return hooks;
}

void SpriteInstance::setAS3Hooks(const AS3Hooks& hooks) {
    as3Hooks() = hooks;
}

void SpriteInstance::setActionRunner(ActionRunner runner) {
    actionRunner() = runner;
}

// A clip created without a root is its own root, which is where the forwarding of mouse and drag
// calls ends.
SpriteInstance::SpriteInstance(Player* player, MovieDefinition* definition, SpriteInstance* root,
                               Character* parent, int id)
    : ASDisplayObjectContainer(player, parent, id, CLASS_SPRITE_INSTANCE), definition_(definition),
      root_(root ? static_cast<Character*>(root) : this) {
    // Clips without init actions leave initActions_ null, so each use has to test it. Otherwise
    // there is one flag a frame, and a negative frame count gives none.
    if (definition && definition->hasInitActions()) {
        initActions_.reset(new init_actions);
        initActions_->done.assign(size_t(std::max(0, definition->getFrameCount())), false);
    }
}

SpriteInstance::~SpriteInstance() = default;

bool SpriteInstance::is(int classId) const {
    return ASDisplayObjectContainer::is(classId);
}

bool SpriteInstance::getMemberByName(const String& name, ASValue* out) {
    // A child hides a member or built-in of the same name, and it is matched without regard to
    // case.
    if (Character* child = findChildByName(displayList_, name.c_str())) {
        out->setObject(child);
        return true;
    }
    return ASDisplayObjectContainer::getMemberByName(name, out) ||
           getBuiltinMember(BUILTIN_MOVIE_CLIP, name, out);
}

void SpriteInstance::dump(String& indent) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s*** movieclip 0x%p ***\n", indent.c_str(),
              static_cast<void*>(this));
    dumpMembers(indent);
    dumpDisplayList(displayList_, indent);
}

CharacterDef* SpriteInstance::getCharacterDef() {
    return definition_.get();
}

CharacterDef* SpriteInstance::findExportedResource(const String& name) {
    // Only a whole movie has exports of its own to search; other clips, and names not found there,
    // go to the base class.
    if (definition_ && definition_->is(CLASS_MOVIE_DEF_IMPL))
        if (CharacterDef* exported = definition_->getExportedResource(name)) return exported;
    return Character::findExportedResource(name);
}

Character* SpriteInstance::getRootMovie() {
    return root_.get();
}

void SpriteInstance::getMouseState(int* x, int* y, int* buttons) {
    Character* root = getRootMovie();
    // Without the comparison with this, the root would call itself endlessly.
    if (root && root != this) return root->getMouseState(x, y, buttons);
    Player* player = getPlayer();
    Root* movieRoot = player ? player->getRoot() : nullptr;
    if (movieRoot)
        movieRoot->getMouseState(x, y, buttons);
    else
        Character::getMouseState(x, y, buttons);
}

void SpriteInstance::getDragState(DragState* state) {
    Character* root = getRootMovie();
    if (root && root != this) return root->getDragState(state);
    *state = drag_;
}

void SpriteInstance::setDragState(const DragState& state) {
    Character* root = getRootMovie();
    if (root && root != this) return root->setDragState(state);
    drag_ = state;
    // Dragging happens inside advance, and a parent skips children that need none. The whole chain
    // up from the dragged character is therefore flagged, or it would not follow the mouse.
    for (Character* c = drag_.character.get(); c; c = c->getParent())
        c->setNeedsAdvance();
}

void SpriteInstance::stopDrag() {
    Character* root = getRootMovie();
    if (root && root != this) return root->stopDrag();
    // A default state names no character, so doMouseDrag finds no match in any clip.
    drag_ = DragState();
}

ASEnvironment* SpriteInstance::getEnvironment() {
    if (!environment_) {
        environment_.reset(new ASEnvironment(getPlayer()));
        environment_->setOwner(this);
    }
    return environment_.get();
}

void SpriteInstance::clearRefs(int32_t stamp) {
    ASDisplayObjectContainer::clearRefs(stamp);
    if (environment_) environment_->clearRefs(stamp);
    // With a stamp of 7, an object last reached at 6 is released and one reached at 7 stays. Both
    // are rebuilt or set again on demand by the members that use them.
    if (filters_ && filters_->getAliveStamp() < stamp) filters_ = nullptr;
    if (transform_ && transform_->getAliveStamp() < stamp) transform_ = nullptr;
}

void SpriteInstance::markReferences(array<ASObject*>* pending) {
    ASDisplayObjectContainer::markReferences(pending);
    if (environment_) environment_->thisAlive();
    auto keep = [pending](ASObject* script) {
        // Objects go on the pending list for the caller to trace instead of being traced from
        // here.
        if (markReached(script)) pending->push_back(script);
    };
    keep(filters_.get());
    keep(transform_.get());
    keep(pendingFrameScript_.get());
    keep(gotoFrameScript_.get());
    if (frameScripts_)
        for (const auto& entry : *frameScripts_)
            keep(entry.value.get());
}

int SpriteInstance::getFrameCount() const {
    return definition_ ? definition_->getFrameCount() : 0;
}

// Flags the ancestors too: a parent that needs no advance is skipped by its own parent, and this
// clip would be skipped with it.
void SpriteInstance::setNeedsAdvanceUp() {
    for (Character* c = this; c; c = c->getParent())
        c->setNeedsAdvance();
}

void SpriteInstance::setPlayState(int state) {
    playState_ = uint8_t(state);
    setNeedsAdvanceUp();
}

void SpriteInstance::construct() {
    if (constructed_) return;
    // Set before the class is constructed, so a constructor that leads back here does not run
    // twice. The clip's own class comes before its children's.
    constructed_ = true;
    if (definition_) definition_->constructInstanceClass(this);
    constructDisplayList(displayList_);
}

void SpriteInstance::runActions(std::vector<ActionBuffer*>& queue) {
    // Up to 32 buffers run from the stack, so a frame allocates nothing.
    ActionBuffer* inlineBuffers[kInlineBuffers];
    std::vector<ActionBuffer*> more;
    const size_t count = queue.size();
    ActionBuffer** buffers = inlineBuffers;
    if (count > size_t(kInlineBuffers)) {
        // This vector has to live as long as the loop, because buffers points into it. A queue of
        // 40 takes this path, one of 32 does not.
        more = queue;
        buffers = more.data();
    } else {
        std::copy(queue.begin(), queue.end(), inlineBuffers);
    }
    // Emptied before the first buffer runs, since a buffer may queue more. Those stay in the queue
    // for a later call and cannot disturb this loop.
    queue.clear();
    // An action may remove this very clip, which must last until the remaining buffers have run.
    smart_ptr<SpriteInstance> held(this);
    for (size_t i = 0; i < count; ++i)
        if (actionRunner()) actionRunner()(buffers[i], this);
}

void SpriteInstance::wrapToFirstFrame() {
    const MovieDefinition::FrameList* first = definition_->getPlaylist(0);
    if (!first || first->size() == 0) {
        clearDisplayList(displayList_);
        return;
    }
    // Looping back to the start keeps the children at depths the first frame fills and removes the
    // rest. The first frame's tags then find the kept ones and can move them instead of building
    // them anew.
    keptDepths_.clear();
    forEachTag(first, [this](ExecuteTag* tag) {
        // The depth is in the bits above the lowest 16: depth 5 with id 7 is 327687, and shifting
        // right by 16 gives 5 again.
        const int depthId = tag->getDepthIdOfReplaceOrAddTag();
        if (depthId != -1) keptDepths_.push_back(depthId >> kDepthShift);
    });
    keepDisplayObjectsAtDepths(displayList_, keptDepths_);
}

void SpriteInstance::advance(float seconds) {
    // On the first advance the clip is constructed, then told that it has loaded, and only then is
    // the ActionScript 3 hook called. advancedOnce_ stays false until the very end, so later steps
    // can still tell this call apart.
    if (!advancedOnce_) {
        construct();
        sendEvent(this, kEventLoad);
    }
    Player* player = getPlayer();
    if (!advancedOnce_ && as3Hooks().firstAdvance && player && player->isAS3()) as3Hooks().firstAdvance(this);
    // A hidden clip stands still, but only after its first advance, so one that starts hidden is
    // still constructed and loaded.
    if (!getVisible() && advancedOnce_) return;
    // Gathers the reasons to be advanced again: jump actions, a drag, a playing timeline, a frame
    // handler or queued actions.
    bool needed = !gotoActions_.empty();
    if (doMouseDrag()) needed = true;
    // Actions run here may jump again and refill the queue, so it is drained in rounds. The limit
    // ends two frames that keep jumping to each other; what is still queued then waits for the
    // next advance.
    for (int round = 0; !gotoActions_.empty(); ++round) {
        if (round == kMaxGotoRounds) {
            logMsg("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)\n");
            break;
        }
        runActions(gotoActions_);
    }
    runFrameScript(gotoFrameScript_);
    const int frames = getFrameCount();
    if (playState_ == PLAYING) {
        needed = needed || frames > 1;
        // The first advance does not step, because frame 0 was executed when the clip was added to
        // its display list and its actions are still to run.
        if (advancedOnce_ && frames > 0) {
            // In a clip of 3 frames, index 2 is followed by 0, which goes through
            // wrapToFirstFrame. In a clip of 1 frame the next index is 0 again, so its tags are
            // not repeated.
            const int next = (currentFrame_ + 1) % frames;
            if (next != currentFrame_) {
                if (next == 0 && frames > 1) wrapToFirstFrame();
                currentFrame_ = int16_t(next);
                executeFrameTags(next, false);
                needed = true;
            }
        }
    }
    if (hasEnterFrame_) {
        // Not sent on the first advance, but the clip is kept advancing, so the event comes with
        // the next one.
        if (advancedOnce_) sendEvent(this, kEventEnterFrame);
        needed = true;
    }
    // Init actions of a frame built during this advance run before its frame actions.
    if (initActions_ && !initActions_->queued.empty()) {
        needed = true;
        runActions(initActions_->queued);
    }
    if (!frameActions_.empty()) {
        needed = true;
        runActions(frameActions_);
    }
    // The frame's script function runs after its queued actions and before the container's
    // advance.
    runFrameScript(pendingFrameScript_);
    ASDisplayObjectContainer::advance(seconds);
    if (needed) setNeedsAdvance();
    advancedOnce_ = true;
}

void SpriteInstance::runInitActions(int frame) {
    // Marked before the tags run, so that a way back into this frame does not queue its init
    // actions twice.
    initActions_->done[size_t(frame)] = true;
    const size_t before = frameActions_.size();
    forEachTag(definition_->getInitActions(frame), [this](ExecuteTag* tag) { tag->execute(this); });
    // Init tags append to frameActions_ like other tags. With 2 buffers there before and 3 added,
    // entries 2 to 4 move to the init queue and the resize below leaves the first 2.
    initActions_->queued.insert(initActions_->queued.end(), frameActions_.begin() + std::ptrdiff_t(before),
                                frameActions_.end());
    frameActions_.resize(before);
}

void SpriteInstance::executeFrameActions() {
    if (initActions_ && !initActions_->queued.empty()) runActions(initActions_->queued);
}

void SpriteInstance::executeFrameTags(int frame, bool stateOnly) {
    if (!definition_) return;
    // A tag may remove this clip from its parent, so it is held until the last tag is done.
    smart_ptr<SpriteInstance> held(this);
    // Init actions are queued the first time a frame is executed, also when a jump only passes
    // over it for its state.
    if (initActions_ && frame >= 0 && size_t(frame) < initActions_->done.size() &&
        !initActions_->done[size_t(frame)])
        runInitActions(frame);
    forEachTag(definition_->getPlaylist(frame), [&](ExecuteTag* tag) {
        if (stateOnly)
            tag->executeState(this);
        else
            tag->execute(this);
    });
    // Cleared first, so a script left from the frame before cannot run on this one.
    pendingFrameScript_ = nullptr;
    if (frameScripts_) {
        frameScripts_->get(frame, &pendingFrameScript_);
        setNeedsAdvanceUp();
    }
}

void SpriteInstance::addFrameScript(int frame, ASFunction* function) {
    if (frame < 0 || frame >= getFrameCount()) return;
    if (!frameScripts_) frameScripts_.reset(new hash<int, smart_ptr<ASFunction>>);
    frameScripts_->set(frame, smart_ptr<ASFunction>(function));
    // The current frame's tags have already been executed, so its script is made pending here; the
    // next advance runs it.
    if (frame == currentFrame_) pendingFrameScript_ = function;
}

void SpriteInstance::runFrameScript(smart_ptr<ASFunction>& slot) {
    if (!slot) return;
    const smart_ptr<ASFunction> script = slot;
    // Emptied before the call, because the script may jump and put another function into the same
    // slot, which must not be wiped afterwards.
    slot = nullptr;
    const smart_ptr<SpriteInstance> held(this);
    call_in_fresh_environment(this, script.get(), kFrameScriptName);
}

bool SpriteInstance::onEvent(const EventId& event) {
    Player* player = getPlayer();
    // ActionScript 2 clips use their handlers. In ActionScript 3 only the frame event has an
    // effect, through the hook, and the result is false for every event.
    if (!player || !player->isAS3()) return Character::onEvent(event);
    if (event.id == kEventEnterFrame && as3Hooks().enterFrame) as3Hooks().enterFrame(this);
    return false;
}

bool SpriteInstance::gotoFrame(int target) {
    // Every outcome leaves the clip stopped, including a refused target and a jump to the current
    // frame, so a caller that wants it to play must set the play state afterwards.
    if (target < 0 || target >= getFrameCount()) {
        playState_ = STOPPED;
        return false;
    }
    if (target == currentFrame_) {
        playState_ = STOPPED;
        return true;
    }
    // Actions of the frame being left that have not run yet are saved here, since the queue is
    // cleared more than once below. They run ahead of the target's.
    gotoActions_.insert(gotoActions_.end(), frameActions_.begin(), frameActions_.end());
    frameActions_.clear();
    gotoFrameScript_ = pendingFrameScript_;
    pendingFrameScript_ = nullptr;
    if (target < currentFrame_) {
        // Going from frame 5 back to 2 undoes frames 5, 4 and 3, each from its last tag to its
        // first, and then executes frame 2 in full.
        for (int frame = currentFrame_; frame > target; --frame) {
            smart_ptr<SpriteInstance> held(this);
            const MovieDefinition::FrameList* tags = definition_->getPlaylist(frame);
            for (int i = tags ? tags->size() - 1 : -1; i >= 0; --i)
                (*tags)[i]->executeStateReverse(this, frame);
        }
    } else {
        // Going from frame 2 on to 5 applies frames 3 and 4 for their state only; frame 5 is
        // executed in full below.
        for (int frame = currentFrame_ + 1; frame < target; ++frame)
            executeFrameTags(frame, true);
    }
    // Drops whatever the frames passed over have queued, so that only the target's own actions are
    // handed on. Init actions have a queue of their own and are kept.
    frameActions_.clear();
    executeFrameTags(target, false);
    currentFrame_ = int16_t(target);
    playState_ = STOPPED;
    gotoActions_.insert(gotoActions_.end(), frameActions_.begin(), frameActions_.end());
    frameActions_.clear();
    gotoFrameScript_ = pendingFrameScript_;
    pendingFrameScript_ = nullptr;
    Player* player = getPlayer();
    // Children placed by the jump are constructed now, before any script of the target frame sees
    // them; those constructed earlier return at once.
    if (player && player->isAS3()) constructDisplayList(displayList_);
    setNeedsAdvanceUp();
    invalidate();
    return true;
}

int SpriteInstance::findLabeledFrame(const StringI& label) const {
    int frame = -1;
    return definition_ && definition_->getLabeledFrame(label, &frame) ? frame : -1;
}

bool SpriteInstance::gotoLabeledFrame(const StringI& label) {
    const int frame = findLabeledFrame(label);
    return frame >= 0 && gotoFrame(frame);
}

bool SpriteInstance::gotoFrameOrLabel(const String& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The whole text must be a number to count as a frame, and frames are numbered from 1 for
    // scripts: "5" goes to index 4, while "5a" and an empty text are looked up as labels.
    if (end != text.c_str() && *end == '\0') return gotoFrame(saturatedInt(number - 1));
    return gotoLabeledFrame(StringI(text.c_str()));
}

void SpriteInstance::callFrameActions(const ASValue& frameSpec) {
    int frame = -1;
    String text;
    if (frameSpec.isString()) {
        if (!definition_ || !definition_->getLabeledFrame(StringI(frameSpec.toString(text).c_str()), &frame))
            frame = saturatedInt(frameSpec.toNumber());
    } else {
        const int number = saturatedInt(frameSpec.toNumber()); // 1-based
        // The smallest int is left as it is, since subtracting 1 would overflow; the range check
        // below refuses it as it does any negative frame.
        frame = number == INT_MIN ? number : number - 1;
    }
    if (frame < 0 || frame >= getFrameCount()) {
        logError("error: call_frame('%s') -- unknown frame\n", frameSpec.toString(text).c_str());
        return;
    }
    // A frame that calls itself recurses as a function would.
    const CallDepthGuard depth("frame ", frameSpec.toString(text).c_str());
    if (!depth.entered()) return;
    // Buffers queued earlier are left for the next advance. If 2 are waiting and the called frame
    // adds 3, only entries from index 2 on are run here.
    const size_t before = frameActions_.size();
    forEachTag(definition_->getPlaylist(frame), [this](ExecuteTag* tag) {
        if (tag->isActionTag()) tag->execute(this);
    });
    smart_ptr<SpriteInstance> held(this);
    while (frameActions_.size() > before) {
        ActionBuffer* buffer = frameActions_[before];
        // Taken out before it runs, so a nested call sees a consistent queue. Whatever the buffer
        // itself adds at the end is also run by this loop.
        frameActions_.erase(frameActions_.begin() + std::ptrdiff_t(before));
        if (actionRunner()) actionRunner()(buffer, this);
    }
}

bool SpriteInstance::getStandardMember(int id, ASValue* out) {
    switch (id) {
    case kCurrentFrameMember:
        if (currentFrame_ >= 0) out->setNumber(currentFrame_ + 1);
        return true;
    case kTotalFramesMember:
        out->setNumber(getFrameCount());
        return true;
    case kEnabledMember:
        out->setBool(enabled_);
        return true;
    case kFiltersMember:
        out->setObject(filters_.get());
        return true;
    case kTransformMember:
        // Scripts get the same transform object on each read, brought up to date with the clip
        // first.
        if (transform_)
            static_cast<ASTransform*>(transform_.get())->refresh();
        else
            transform_ = new ASTransform(getPlayer(), this);
        out->setObject(transform_.get());
        return true;
    case kZMember:
    case kXRotationMember:
    case kYRotationMember:
        // Even a read makes the clip 3D, as the value is taken from its own transform block.
        markAs3D();
        out->setNumber(*threeDValue(block(), id));
        return true;
    default:
        return ASDisplayObjectContainer::getStandardMember(id, out);
    }
}

bool SpriteInstance::setStandardMember(int id, const ASValue& value) {
    switch (id) {
    case kEnabledMember:
        enabled_ = value.toBool();
        return true;
    case kZMember:
    case kXRotationMember:
    case kYRotationMember:
        markAs3D();
        *threeDValue(block(), id) = float(value.toNumber());
        return true;
    // The cases from here to the render cache leave the switch instead of returning, so the base
    // class receives the value as well.
    case kCameraDistanceSortMember:
        markAs3D();
        block().cameraDistanceSort = value.toBool();
        break;
    case kReflectionDistanceMember:
        // Setting either the distance or the alpha, whatever the value, turns the reflection on.
        block().reflectionOn = true;
        block().reflectionDistance = float(value.toNumber());
        break;
    case kReflectionAlphaMember:
        block().reflectionOn = true;
        block().reflectionAlpha = float(value.toNumber());
        break;
    case kRenderCacheEnabledMember:
        setRenderCacheEnabled(value.toBool());
        break;
    case kFiltersMember:
        setFilters(value);
        return true;
    case kTransformMember:
        setTransform(value);
        return true;
    default:
        break;
    }
    return ASDisplayObjectContainer::setStandardMember(id, value);
}

ExecuteTag* SpriteInstance::findPreviousReplaceOrAddTag(int frame, int depth, int id) {
    // Same packing as the tags use: depth 2 with id 9 gives 131081. The mask keeps a negative id
    // from spilling into the depth bits.
    const int wanted = depth << kDepthShift | (id & 0xFFFF);
    // Searches backwards by frame and, within a frame, by tag, so the latest tag before the given
    // frame that put this character at this depth is found.
    for (int f = frame - 1; f >= 0; --f) {
        const MovieDefinition::FrameList* tags = definition_->getPlaylist(f);
        for (int i = tags ? tags->size() - 1 : -1; i >= 0; --i)
            if ((*tags)[i]->getDepthIdOfReplaceOrAddTag() == wanted) return (*tags)[i];
    }
    return nullptr;
}

CharacterDef* SpriteInstance::findDefinition(int id) const {
    if (!definition_) return nullptr;
    if (CharacterDef* def = definition_->getCharacterDef(id)) return def;
    return definition_->getBitmapCharacter(id);
}

Character* SpriteInstance::addDisplayObject(uint16_t id, const String& name, const array<swf_event*>& events,
                                            int depth, bool replaceIfPresent, const CxForm* cxform,
                                            const Matrix* matrix, const Effect* effect, float ratio,
                                            uint16_t clipDepth) {
    CharacterDef* def = findDefinition(id);
    if (!def) {
        logError("sprite::addDisplayObject(): unknown cid = %d\n", id);
        return nullptr;
    }
    // The same character under the same name at this depth is moved instead of rebuilt, so its
    // state survives a loop or a jump. Null is returned then too, so it does not by itself mean
    // failure.
    Character* existing = findDisplayObjectByDepth(displayList_, depth);
    if (existing && existing->getId() == id && std::strcmp(existing->getName().c_str(), name.c_str()) == 0) {
        moveDisplayObject(depth, cxform, matrix, effect, ratio, clipDepth);
        return nullptr;
    }
    smart_ptr<Character> child(def->createCharacterInstance(this, id));
    if (!child) return nullptr;
    if (name.length() > 0) child->setStandardMember(kNameMember, ASValue(name));
    // Name and handlers are in place before the child enters the list, because entering executes
    // its first frame's tags and the construct event follows. Events without a handler name are
    // skipped.
    for (const swf_event* event : events) {
        const char* handlerName = eventHandlerName(event->eventId);
        if (!handlerName) continue;
        const String member(handlerName);
        child->setMemberAt(child->findSlot(member), member, event->handler);
    }
    if (!addToDisplayList(displayList_, child.get(), depth, replaceIfPresent, cxform, matrix, effect, ratio,
                          clipDepth))
        return nullptr;
    sendEvent(child.get(), kEventConstruct);
    invalidate();
    return child.get();
}

void SpriteInstance::moveDisplayObject(int depth, const CxForm* cxform, const Matrix* matrix,
                                       const Effect* effect, float ratio, uint16_t) {
    moveInDisplayList(displayList_, depth, cxform, matrix, effect, ratio);
    invalidate();
}

void SpriteInstance::replaceDisplayObject(uint16_t id, const char* name, int depth, const CxForm* cxform,
                                          const Matrix* matrix, const Effect* effect, float ratio,
                                          uint16_t clipDepth) {
    CharacterDef* def = findDefinition(id);
    if (!def) {
        logError("sprite::replaceDisplayObject(): unknown cid = %d\n", id);
        return;
    }
    smart_ptr<Character> child(def->createCharacterInstance(this, id));
    if (!child) return;
    // A missing or empty name leaves the new child without one; the old child's name does not
    // carry over as its placement does.
    if (name && *name) child->setStandardMember(kNameMember, ASValue(name));
    replaceInDisplayList(displayList_, child.get(), depth, cxform, matrix, effect, ratio, clipDepth);
    invalidate();
}

void SpriteInstance::removeDisplayObject(int depth, int id) {
    removeFromDisplayListAtDepth(displayList_, depth, id);
}

int SpriteInstance::getSubtreeHeight() const {
    // A clip without children has height 1, and one holding a clip that holds a shape has height
    // 3, given that the shape counts as 1.
    int deepest = 0;
    for (const DisplayObjectInfo& child : displayList_.entries)
        deepest = std::max(deepest, child->getSubtreeHeight());
    return deepest + 1;
}

void SpriteInstance::display() {
    if (!getVisible()) return;
    // A clip placed after its parent's advance pass would otherwise be drawn before it was
    // constructed and loaded.
    if (!advancedOnce_) advance(kFirstDisplaySeconds);
    ASDisplayObjectContainer::display();
    TransformBlock* own = getTransformBlock();
    if (!own || !own->reflectionOn) return;
    // Again, mirrored about the line at the reflection distance and faded; then as it was.
    const Matrix matrix = getMatrix();
    const CxForm cxform = getCxForm();
    // Maps y to twice the distance minus y: with a distance of 50, a point at 40 lands at 60 and
    // one on the line at 50 stays there.
    Matrix mirror;
    mirror.d = -1;
    mirror.ty = 2 * own->reflectionDistance;
    CxForm faded = cxform;
    // Scales only the alpha multiplier, so colours keep their values and the copy is just fainter.
    // An alpha of 0.5 halves what the clip already had.
    faded.m[kReflectionAlphaRow][0] *= own->reflectionAlpha;
    setMatrix(multiply(matrix, mirror));
    setCxForm(faded);
    ASDisplayObjectContainer::display();
    setMatrix(matrix);
    setCxForm(cxform);
    invalidate();
}

bool SpriteInstance::canHandleMouseEvent() {
    // A clip takes the mouse if a handler has enabled it or if its name contains the button mark,
    // as in "playBtn". A disabled clip does so in neither case.
    return isEnabled() && (getMouseEnabled() || containsNoCase(getName().c_str(), kButtonMark));
}

bool SpriteInstance::isEnabled() const {
    const Character* parent = getParent();
    // Disabling a clip disables everything below it, because each level also asks its parent.
    return enabled_ && (!parent || parent->isEnabled());
}

void SpriteInstance::notifySetMember(const String& name, const ASValue&) {
    Player* player = getPlayer();
    const bool as3 = player && player->isAS3();
    const char* text = name.c_str();
    if (std::strcmp(text, as3 ? kEnterFrameAS3 : kEnterFrameAS2) == 0) {
        // Remembered as a flag, so an advance need not look the handler up by name. A resting clip
        // has to be woken as well, or the first event would not come.
        hasEnterFrame_ = true;
        setNeedsAdvanceUp();
        return;
    }
    if (as3) {
        // The length leaves out the closing zero, so any member name that begins with the prefix
        // matches.
        if (std::strncmp(text, kMouseHandlerPrefixAS3, sizeof kMouseHandlerPrefixAS3 - 1) == 0)
            setMouseEnabled(true);
        return;
    }
    for (const char* handler : kMouseHandlersAS2)
        if (std::strcmp(text, handler) == 0) setMouseEnabled(true);
}

void SpriteInstance::setFilters(const ASValue& value) {
    ASObject* object = value.toObject();
    if (!object || !object->is(CLASS_ARRAY)) return;
    auto* list = static_cast<ASArray*>(object);
    Effect effect;
    for (const ASValue& element : list->elements()) {
        ASObject* filter = element.toObject();
        // Elements that are not bitmap filters are passed over, so an empty array, or one without
        // filters, clears the effect.
        if (filter && filter->is(ASBitmapFilter::kClassId))
            effect.filters.push_back(static_cast<ASBitmapFilter*>(filter)->filter);
    }
    setEffect(effect);
    // The script's own array is kept so that reading the member returns the same object. A value
    // that is not an array changes nothing.
    filters_ = list;
}

void SpriteInstance::setTransform(const ASValue& value) {
    ASObject* given = value.toObject();
    if (!given || !given->is(ASTransform::kClassId)) return;
    if (!transform_) transform_ = new ASTransform(getPlayer(), this);
    // The clip keeps its own transform object and copies into it, so references scripts already
    // hold to it stay valid.
    given->copyTo(transform_.get());
    ASValue member;
    if (given->getMemberByName(String("matrix"), &member) && member.toObject() &&
        member.toObject()->is(ASMatrix::kClassId))
        setMatrix(static_cast<ASMatrix*>(member.toObject())->matrix);
    // These go through setStandardMember, which marks the clip 3D, and therefore only where the
    // given transform has the member; a plain 2D transform leaves the clip flat.
    const int threeD[] = {kZMember, kXRotationMember, kYRotationMember};
    const char* const threeDNames[] = {"_z", "_xrotation", "_yrotation"};
    for (int i = 0; i < 3; ++i)
        if (given->getMemberByName(String(threeDNames[i]), &member)) setStandardMember(threeD[i], member);
    if (given->getMemberByName(String("colorTransform"), &member) && member.toObject() &&
        member.toObject()->is(ASColorTransform::kClassId))
        setCxForm(static_cast<ASColorTransform*>(member.toObject())->cxform);
}

void SpriteInstance::setVariableValue(const char* path, const ASValue& value) {
    getEnvironment()->setVariable(String(path), value, WithStack());
}

namespace {

// The host's null arguments are logged and refused.
bool hostArgumentsGiven(const char* path, const void* value) {
    if (!path) {
        logError("error: NULL path_to_var passed to setVariable()\n");
        return false;
    }
    if (!value) {
        logError("error: NULL passed to setVariable('%s', NULL)\n", path);
        return false;
    }
    return true;
}

} // namespace

void SpriteInstance::setVariable(const char* path, const char* value) {
    if (hostArgumentsGiven(path, value)) setVariableValue(path, ASValue(value));
}

void SpriteInstance::setVariable(const char* path, const wchar_t* value) {
    if (!hostArgumentsGiven(path, value)) return;
    String text;
    for (; *value; ++value)
        text.appendChar(uint32_t(*value));
    setVariableValue(path, ASValue(text));
}

const char* SpriteInstance::getVariable(const char* path) const {
    const ASValue value =
        path ? const_cast<SpriteInstance*>(this)->getEnvironment()->getVariable(String(path), WithStack())
             : ASValue();
    String buffer;
    // Kept in the clip because the caller gets a bare pointer, which holds only until the next
    // getVariable on this clip. A null path gives the text of an undefined value.
    variableText_ = value.toString(buffer);
    return variableText_.c_str();
}

void SpriteInstance::attachDisplayCallback(const char* path, DisplayCallback callback, void* userData) {
    if (!path) return;
    const ASValue value = getEnvironment()->getVariable(String(path), WithStack());
    ASObject* object = value.toObject();
    // A path that leads to something other than a character is ignored without a log line.
    if (object && object->is(CLASS_CHARACTER))
        static_cast<Character*>(object)->setDisplayCallback(callback, userData);
}

SpriteInstance* SpriteInstance::attachMovie(const String& linkageName, const String& name, int depth) {
    MovieDefinition* owner = definition_.get();
    // Looks only in this clip's own definition, and the class is checked before the cast below, so
    // an exported shape or sound gives null.
    CharacterDef* def = owner ? owner->getExportedResource(linkageName) : nullptr;
    if (!def || !def->is(kSpriteDefinitionClass)) return nullptr;
    Player* player = getPlayer();
    if (!player) return nullptr;
    smart_ptr<SpriteInstance> child(player->createSpriteInstance(
        static_cast<MovieDefinition*>(def), static_cast<SpriteInstance*>(getRootMovie()), this, -1));
    child->setStandardMember(kNameMember, ASValue(name));
    // The child is placed with this clip's own placement, not the identity: a quirk movies rely on.
    if (!addToDisplayList(displayList_, child.get(), depth, true, nullptr, nullptr, nullptr, 0, 0))
        return nullptr;
    carryPlacement(this, child.get(), nullptr, nullptr, nullptr);
    // Advanced at once, so the child is constructed and has had its load event before the script
    // that attached it goes on.
    child->advance(kFirstDisplaySeconds);
    return child.get();
}

SpriteInstance* SpriteInstance::createEmptyMovieClip(const String& name, int depth) {
    Player* player = getPlayer();
    if (!player) return nullptr;
    // The clip gets an empty definition of its own, not one shared among empty clips, and refers
    // to it after this local reference ends.
    smart_ptr<SpriteDefinition> empty(new SpriteDefinition(player, nullptr));
    smart_ptr<SpriteInstance> child(
        player->createSpriteInstance(empty.get(), static_cast<SpriteInstance*>(getRootMovie()), this, 0));
    child->setStandardMember(kNameMember, ASValue(name));
    if (!addToDisplayList(displayList_, child.get(), depth, true, nullptr, nullptr, nullptr, 0, 0))
        return nullptr;
    return child.get();
}

Canvas* SpriteInstance::getCanvas() {
    // The canvas is the definition of a child character, so it is found again through that
    // character, which also keeps it alive after the local reference below is gone.
    if (canvas_) return static_cast<Canvas*>(canvas_->getCharacterDef());
    Player* player = getPlayer();
    if (!player) return nullptr;
    smart_ptr<Canvas> canvas(new Canvas(player));
    canvas_ = static_cast<Character*>(player->createGenericCharacter(canvas.get(), this, 0));
    // Placed above the children present now, at depth 16384 or higher, and therefore drawn over
    // them. Children added later at a greater depth cover it.
    addToDisplayList(displayList_, canvas_.get(), getNextHighestDepth(displayList_), true, nullptr, nullptr,
                     nullptr, 0, 0);
    return canvas.get();
}

void SpriteInstance::clearCanvas() {
    if (!canvas_) return;
    removeFromDisplayList(displayList_, canvas_.get());
    canvas_ = nullptr;
}

SpriteInstance* SpriteInstance::cloneDisplayObject(const String& name, int depth) {
    Character* parent = getParent();
    if (!parent || !parent->is(CLASS_SPRITE_INSTANCE)) {
        logError("can't clone _root\n");
        return nullptr;
    }
    auto* parentClip = static_cast<SpriteInstance*>(parent);
    MovieDefinition* def = definition_.get();
    // A clip made from a whole movie keeps id -1 in its copy, so that a clone of the clone is
    // recognised the same way; other copies get id 0.
    const bool wholeMovie = getId() == -1 && def && def->is(CLASS_MOVIE_DEF_IMPL);
    Player* player = getPlayer();
    if (!player) return nullptr;
    smart_ptr<SpriteInstance> clone(player->createSpriteInstance(
        def, static_cast<SpriteInstance*>(getRootMovie()), parent, wholeMovie ? -1 : 0));
    clone->setStandardMember(kNameMember, ASValue(name));
    // Asking the clone for a canvas creates one, so this is done only if the original has been
    // drawn on.
    if (canvas_)
        if (Canvas* drawing = clone->getCanvas()) drawing->copyShape(*getCanvas());
    if (!addToDisplayList(parentClip->displayList_, clone.get(), depth, true, nullptr, nullptr, nullptr,
                          getRatio(), uint16_t(getClipDepth())))
        return nullptr;
    // Set after the add, which has just given the clone default placement. The values are copied,
    // so moving the original later does not move the clone.
    clone->setCxForm(getCxForm());
    clone->setMatrix(getMatrix());
    clone->setEffect(getEffect());
    copyTo(clone.get());
    return clone.get();
}

} // namespace plume
