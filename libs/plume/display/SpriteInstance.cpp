#include "plume/display/SpriteInstance.h"

#include "plume/ASValue.h"
#include "plume/base/Finite.h"
#include "plume/base/Log.h"
#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/display/ContainerEffect.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderCache.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"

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
constexpr uint8_t kEventLoad = 10;
constexpr int kZMember = 84;
constexpr int kXRotationMember = 85;
constexpr int kYRotationMember = 86;
constexpr int kCameraDistanceSortMember = 88;
constexpr int kReflectionDistanceMember = 89;
constexpr int kReflectionAlphaMember = 90;
constexpr int kRenderCacheEnabledMember = 91;

float* threeDValue(Character::TransformBlock& block, int id) {
    return id == kZMember ? &block.z : id == kXRotationMember ? &block.xRotation : &block.yRotation;
}
constexpr uint8_t kEventConstruct = 19;
constexpr int kInlineBuffers = 32;
constexpr int kDepthShift = 16;
constexpr float kFirstDisplaySeconds = 1.0f;
constexpr int kSpriteDefinitionClass = 15;
constexpr const char kHitZone[] = "hitzone";
constexpr const char kButtonMark[] = "btn";

SpriteInstance::ActionRunner& actionRunner() {
    static SpriteInstance::ActionRunner runner = nullptr;
    return runner;
}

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

void SpriteInstance::setActionRunner(ActionRunner runner) {
    actionRunner() = runner;
}

SpriteInstance::SpriteInstance(Player* player, MovieDefinition* definition, SpriteInstance* root,
                               Character* parent, int id)
    : Character(player, parent, id, CLASS_SPRITE_INSTANCE), definition_(definition),
      root_(root ? static_cast<Character*>(root) : this) {}

SpriteInstance::~SpriteInstance() {
    clearDisplayList(displayList_);
}

bool SpriteInstance::is(int classId) const {
    return classId == CLASS_CONTAINER || Character::is(classId);
}

bool SpriteInstance::getMemberByName(const String& name, ASValue* out) {
    if (Character* child = findChildByName(displayList_, name.c_str())) {
        out->setObject(child);
        return true;
    }
    return Character::getMemberByName(name, out);
}

CharacterDef* SpriteInstance::getCharacterDef() {
    return definition_.get();
}

Character* SpriteInstance::getRootMovie() {
    return root_.get();
}

void SpriteInstance::getMouseState(int* x, int* y, int* buttons) {
    Character* root = getRootMovie();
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
    for (Character* c = drag_.character.get(); c; c = c->getParent())
        c->setNeedsAdvance();
}

void SpriteInstance::stopDrag() {
    Character* root = getRootMovie();
    if (root && root != this) return root->stopDrag();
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
    Character::clearRefs(stamp);
    if (environment_) environment_->clearRefs(stamp);
}

void SpriteInstance::markReferences(array<ASObject*>* pending) {
    Character::markReferences(pending);
    for (const DisplayObjectInfo& child : displayList_.entries)
        if (markReached(child.get())) pending->push_back(child.get());
    if (environment_) environment_->thisAlive();
}

int SpriteInstance::getFrameCount() const {
    return definition_ ? definition_->getFrameCount() : 0;
}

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
        more = queue;
        buffers = more.data();
    } else {
        std::copy(queue.begin(), queue.end(), inlineBuffers);
    }
    queue.clear();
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
    keptDepths_.clear();
    forEachTag(first, [this](ExecuteTag* tag) {
        const int depthId = tag->getDepthIdOfReplaceOrAddTag();
        if (depthId != -1) keptDepths_.push_back(depthId >> kDepthShift);
    });
    keepDisplayObjectsAtDepths(displayList_, keptDepths_);
}

void SpriteInstance::advance(float seconds) {
    if (!advancedOnce_) {
        construct();
        sendEvent(this, kEventLoad);
    }
    if (!getVisible() && advancedOnce_) return;
    bool needed = !gotoActions_.empty();
    if (doMouseDrag()) needed = true;
    for (int round = 0; !gotoActions_.empty(); ++round) {
        if (round == kMaxGotoRounds) {
            logMsg("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)\n");
            break;
        }
        runActions(gotoActions_);
    }
    const int frames = getFrameCount();
    if (playState_ == PLAYING) {
        needed = needed || frames > 1;
        if (advancedOnce_ && frames > 0) {
            const int next = (currentFrame_ + 1) % frames;
            if (next != currentFrame_) {
                if (next == 0 && frames > 1) wrapToFirstFrame();
                currentFrame_ = int16_t(next);
                executeFrameTags(next, false);
                needed = true;
            }
        }
    }
    if (!frameActions_.empty()) {
        needed = true;
        runActions(frameActions_);
    }
    if (advanceDisplayList(displayList_, seconds)) needed = true;
    Character::advance(seconds);
    if (needed) setNeedsAdvance();
    advancedOnce_ = true;
}

void SpriteInstance::executeFrameTags(int frame, bool stateOnly) {
    if (!definition_) return;
    smart_ptr<SpriteInstance> held(this);
    forEachTag(definition_->getPlaylist(frame), [&](ExecuteTag* tag) {
        if (stateOnly)
            tag->executeState(this);
        else
            tag->execute(this);
    });
}

bool SpriteInstance::gotoFrame(int target) {
    if (target < 0 || target >= getFrameCount()) {
        playState_ = STOPPED;
        return false;
    }
    if (target == currentFrame_) {
        playState_ = STOPPED;
        return true;
    }
    gotoActions_.insert(gotoActions_.end(), frameActions_.begin(), frameActions_.end());
    frameActions_.clear();
    if (target < currentFrame_) {
        for (int frame = currentFrame_; frame > target; --frame) {
            smart_ptr<SpriteInstance> held(this);
            const MovieDefinition::FrameList* tags = definition_->getPlaylist(frame);
            for (int i = tags ? tags->size() - 1 : -1; i >= 0; --i)
                (*tags)[i]->executeStateReverse(this, frame);
        }
    } else {
        for (int frame = currentFrame_ + 1; frame < target; ++frame)
            executeFrameTags(frame, true);
    }
    frameActions_.clear();
    executeFrameTags(target, false);
    currentFrame_ = int16_t(target);
    playState_ = STOPPED;
    gotoActions_.insert(gotoActions_.end(), frameActions_.begin(), frameActions_.end());
    frameActions_.clear();
    setNeedsAdvanceUp();
    invalidate();
    return true;
}

bool SpriteInstance::gotoLabeledFrame(const StringI& label) {
    int frame = -1;
    return definition_ && definition_->getLabeledFrame(label, &frame) && gotoFrame(frame);
}

bool SpriteInstance::gotoFrameOrLabel(const String& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end != text.c_str() && *end == '\0') return gotoFrame(saturatedInt(number - 1));
    return gotoLabeledFrame(StringI(text.c_str()));
}

void SpriteInstance::callFrameActions(const ASValue& frameSpec) {
    int frame = -1;
    if (frameSpec.isString()) {
        String text;
        if (!definition_ || !definition_->getLabeledFrame(StringI(frameSpec.toString(text).c_str()), &frame))
            frame = saturatedInt(frameSpec.toNumber());
    } else {
        const int number = saturatedInt(frameSpec.toNumber()); // 1-based
        frame = number == INT_MIN ? number : number - 1;
    }
    if (frame < 0 || frame >= getFrameCount()) {
        String text;
        logError("error: call_frame('%s') -- unknown frame\n", frameSpec.toString(text).c_str());
        return;
    }
    const size_t before = frameActions_.size();
    forEachTag(definition_->getPlaylist(frame), [this](ExecuteTag* tag) {
        if (tag->isActionTag()) tag->execute(this);
    });
    smart_ptr<SpriteInstance> held(this);
    while (frameActions_.size() > before) {
        ActionBuffer* buffer = frameActions_[before];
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
    case kZMember:
    case kXRotationMember:
    case kYRotationMember:
        markAs3D();
        out->setNumber(*threeDValue(block(), id));
        return true;
    default:
        return Character::getStandardMember(id, out);
    }
}

bool SpriteInstance::setStandardMember(int id, const ASValue& value) {
    switch (id) {
    case kZMember:
    case kXRotationMember:
    case kYRotationMember:
        markAs3D();
        *threeDValue(block(), id) = float(value.toNumber());
        return true;
    case kCameraDistanceSortMember:
        markAs3D();
        block().cameraDistanceSort = value.toBool();
        break;
    case kReflectionDistanceMember:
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
    default:
        break;
    }
    return Character::setStandardMember(id, value);
}

ExecuteTag* SpriteInstance::findPreviousReplaceOrAddTag(int frame, int depth, int id) {
    const int wanted = depth << kDepthShift | (id & 0xFFFF);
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
    Character* existing = findDisplayObjectByDepth(displayList_, depth);
    if (existing && existing->getId() == id && std::strcmp(existing->getName().c_str(), name.c_str()) == 0) {
        moveDisplayObject(depth, cxform, matrix, effect, ratio, clipDepth);
        return nullptr;
    }
    smart_ptr<Character> child(def->createCharacterInstance(this, id));
    if (!child) return nullptr;
    if (name.length() > 0) child->setStandardMember(kNameMember, ASValue(name));
    addToDisplayList(displayList_, child.get(), depth, replaceIfPresent, cxform, matrix, effect, ratio,
                     clipDepth);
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
    if (name && *name) child->setStandardMember(kNameMember, ASValue(name));
    replaceInDisplayList(displayList_, child.get(), depth, cxform, matrix, effect, ratio, clipDepth);
    invalidate();
}

void SpriteInstance::removeDisplayObject(int depth, int id) {
    removeFromDisplayListAtDepth(displayList_, depth, id);
}

void SpriteInstance::display() {
    if (!getVisible()) return;
    if (!advancedOnce_) advance(kFirstDisplaySeconds);
    const bool matrixChanged = isWorldMatrixDirty();
    const bool cxformChanged = isWorldCxFormDirty();
    updateMatrices();
    RenderHandler* handler = getRenderHandler();
    const bool cached = handler && getRenderCacheEnabled();
    if (cached && !matrixChanged && !cxformChanged && getRenderCache() && !getRenderCache()->invalid) {
        handler->draw(getRenderCache(), this);
        return;
    }
    if (!displayList_.entries.empty()) {
        // A cache recorded into already holds this clip's drawing too.
        const bool recording = cached && !handler->getRecordingCache();
        if (recording) handler->setRecordingCache(freshRenderCache());
        {
            const ContainerEffect effect(this);
            displayDisplayList(displayList_, matrixChanged, cxformChanged);
        }
        if (recording) {
            getRenderCache()->invalid = false;
            handler->setRecordingCache(nullptr);
        }
    }
    invokeDisplayCallback();
}

Character* SpriteInstance::getTopmostMouseEntity(float x, float y) {
    if (!getVisible()) return nullptr;
    Matrix inverse;
    inverse.setInverse(getMatrix());
    const Point local = inverse.transform(Point(x, y));
    Character* last = nullptr;
    for (auto it = displayList_.entries.rbegin(); it != displayList_.entries.rend(); ++it) {
        Character* child = it->get();
        if (!child || !child->getVisible()) continue;
        last = child->getTopmostMouseEntity(local.x, local.y);
        if (last && last->canHandleMouseEvent()) return canHandleMouseEvent() ? this : last;
        if (std::strcmp(child->getName().c_str(), kHitZone) == 0) break;
    }
    return last && canHandleMouseEvent() ? this : last;
}

bool SpriteInstance::canHandleMouseEvent() {
    return isEnabled() && (getMouseEnabled() || containsNoCase(getName().c_str(), kButtonMark));
}

bool SpriteInstance::isEnabled() const {
    const Character* parent = getParent();
    return enabled_ && (!parent || parent->isEnabled());
}

void SpriteInstance::getBound(Rect* bound) {
    Rect merged;
    merged.xMin = merged.yMin = FLT_MAX;
    merged.xMax = merged.yMax = -FLT_MAX;
    for (const auto& entry : displayList_.entries) {
        Rect child;
        entry->getBound(&child);
        if (child.xMax - child.xMin <= 0 || child.yMax - child.yMin <= 0) continue;
        merged.xMin = std::min(merged.xMin, child.xMin);
        merged.xMax = std::max(merged.xMax, child.xMax);
        merged.yMin = std::min(merged.yMin, child.yMin);
        merged.yMax = std::max(merged.yMax, child.yMax);
    }
    if (merged.xMin <= merged.xMax) getMatrix().transformRect(&merged);
    *bound = merged;
}

SpriteInstance* SpriteInstance::attachMovie(const String& linkageName, const String& name, int depth) {
    MovieDefinition* owner = definition_.get();
    CharacterDef* def = owner ? owner->getExportedResource(linkageName) : nullptr;
    if (!def || !def->is(kSpriteDefinitionClass)) return nullptr;
    smart_ptr<SpriteInstance> child(new SpriteInstance(getPlayer(), static_cast<MovieDefinition*>(def),
                                                       static_cast<SpriteInstance*>(getRootMovie()), this,
                                                       -1));
    child->setStandardMember(kNameMember, ASValue(name));
    // The child is placed with this clip's own placement, not the identity: a quirk movies rely on.
    addToDisplayList(displayList_, child.get(), depth, true, nullptr, nullptr, nullptr, 0, 0);
    carryPlacement(this, child.get(), nullptr, nullptr, nullptr);
    child->advance(kFirstDisplaySeconds);
    return child.get();
}

SpriteInstance* SpriteInstance::createEmptyMovieClip(const String& name, int depth) {
    smart_ptr<SpriteDefinition> empty(new SpriteDefinition(getPlayer(), nullptr));
    smart_ptr<SpriteInstance> child(
        new SpriteInstance(getPlayer(), empty.get(), static_cast<SpriteInstance*>(getRootMovie()), this, 0));
    child->setStandardMember(kNameMember, ASValue(name));
    addToDisplayList(displayList_, child.get(), depth, true, nullptr, nullptr, nullptr, 0, 0);
    return child.get();
}

SpriteInstance* SpriteInstance::cloneDisplayObject(const String& name, int depth) {
    Character* parent = getParent();
    if (!parent || !parent->is(CLASS_SPRITE_INSTANCE)) {
        logError("can't clone _root\n");
        return nullptr;
    }
    auto* parentClip = static_cast<SpriteInstance*>(parent);
    MovieDefinition* def = definition_.get();
    const bool wholeMovie = getId() == -1 && def && def->is(CLASS_MOVIE_DEF_IMPL);
    smart_ptr<SpriteInstance> clone(new SpriteInstance(
        getPlayer(), def, static_cast<SpriteInstance*>(getRootMovie()), parent, wholeMovie ? -1 : 0));
    clone->setStandardMember(kNameMember, ASValue(name));
    addToDisplayList(parentClip->displayList_, clone.get(), depth, true, nullptr, nullptr, nullptr,
                     getRatio(), uint16_t(getClipDepth()));
    clone->setCxForm(getCxForm());
    clone->setMatrix(getMatrix());
    clone->setEffect(getEffect());
    copyTo(clone.get());
    return clone.get();
}

} // namespace plume
