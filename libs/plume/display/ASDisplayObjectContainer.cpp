/*
 * Passes advancing, drawing, picking, bounds and reference marking on to the children in a display
 * list. Drawing can be recorded into a render cache and replayed as long as neither the
 * container's transforms nor anything below it changed. The bound is cached in a similar way,
 * under the invalid flag that Character::invalidate() sets on the changed object and all its
 * ancestors. Points and bounds are exchanged in the parent's coordinates, so each level applies
 * just its own matrix.
 */
#include "plume/display/ASDisplayObjectContainer.h"

#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/display/ContainerEffect.h"
#include "plume/display/Transform3D.h"
#include "plume/player/Player.h"
#include "plume/render/RenderCache.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace plume {

namespace {

constexpr int kNumChildrenMember = 57;
constexpr int kMouseChildrenMember = 59;
constexpr const char kHitZone[] = "hitzone";

// An inside-out rectangle, the neutral start for a union: merging a child from 10 to 20 gives
// min(FLT_MAX, 10) = 10 and max(-FLT_MAX, 20) = 20.
Rect emptyRect() {
    Rect empty;
    empty.xMin = empty.yMin = FLT_MAX;
    empty.xMax = empty.yMax = -FLT_MAX;
    return empty;
}

} // namespace

ASDisplayObjectContainer::ASDisplayObjectContainer(Player* player, Character* parent, int id, int classId)
    : Character(player, parent, id, classId) {}

ASDisplayObjectContainer::~ASDisplayObjectContainer() {
    clearDisplayList(displayList_);
}

bool ASDisplayObjectContainer::is(int classId) const {
    return classId == CLASS_CONTAINER || Character::is(classId);
}

bool ASDisplayObjectContainer::getStandardMember(int id, ASValue* out) {
    switch (id) {
    case kNumChildrenMember:
        out->setNumber(displayList_.entries.size());
        return true;
    case kMouseChildrenMember:
        out->setBool(mouseChildren_);
        return true;
    default:
        return Character::getStandardMember(id, out);
    }
}

bool ASDisplayObjectContainer::setStandardMember(int id, const ASValue& value) {
    // numChildren has no case here or in Character, so an attempt to set it returns false.
    if (id != kMouseChildrenMember) return Character::setStandardMember(id, value);
    mouseChildren_ = value.toBool();
    return true;
}

void ASDisplayObjectContainer::clearRefs(int32_t stamp) {
    Character::clearRefs(stamp);
    for (const DisplayObjectInfo& child : displayList_.entries)
        child->clearRefs(stamp);
}

void ASDisplayObjectContainer::markReferences(array<ASObject*>* pending) {
    Character::markReferences(pending);
    for (const DisplayObjectInfo& child : displayList_.entries)
        if (markReached(child.get())) pending->push_back(child.get());
}

void ASDisplayObjectContainer::advance(float seconds) {
    const bool childrenNeedMore = advanceDisplayList(displayList_, seconds);
    Character::advance(seconds);
    // Raised after the container's own advance, so that a child's need for another round is the
    // last word on the flag.
    if (childrenNeedMore) setNeedsAdvance();
}

void ASDisplayObjectContainer::display() {
    // Both flags must be read before updateMatrices(), which clears them; the children are told of
    // the change through them.
    const bool matrixChanged = isWorldMatrixDirty();
    const bool cxformChanged = isWorldCxFormDirty();
    updateMatrices();
    RenderHandler* handler = getRenderHandler();
    const bool cached = handler && getRenderCacheEnabled();
    // A replay needs the same matrix and colour transform as when the cache was recorded. This
    // path returns without the display callback.
    if (cached && !matrixChanged && !cxformChanged && getRenderCache() && !getRenderCache()->invalid) {
        handler->draw(getRenderCache(), this);
        return;
    }
    if (!displayList_.entries.empty()) {
        // A cache recorded into already holds this container's drawing too.
        const bool recording = cached && !handler->getRecordingCache();
        if (recording) handler->setRecordingCache(freshRenderCache());
        {
            // The inner scope ends the effect first and then the 3D transform while recording is
            // still on, so what they do on leaving belongs to the cache as well.
            const Container3D threeD(this);
            const ContainerEffect effect(this);
            displayDisplayList(displayList_, matrixChanged, cxformChanged);
        }
        if (recording) {
            // Only now is the cache complete; until here a display() must not replay it.
            getRenderCache()->invalid = false;
            handler->setRecordingCache(nullptr);
        }
    }
    invokeDisplayCallback();
}

Character* ASDisplayObjectContainer::getTopmostMouseEntity(float x, float y) {
    if (!getVisible()) return nullptr;
    const Pick3D threeD(this);
    Point local;
    if (threeD.active()) {
        if (!threeD.hit()) return nullptr; // the ray runs along the container's plane
        local = Point(threeD.local().x, threeD.local().y);
    } else {
        Matrix inverse;
        inverse.setInverse(getMatrix());
        local = inverse.transform(Point(x, y));
    }
    // `last` is the answer of the child asked most recently and falls back to null on a miss, so
    // anyHit remembers that some child was hit. `handling` is the first one found that takes the
    // mouse.
    Character* last = nullptr;
    Character* handling = nullptr;
    bool anyHit = false;
    // Backwards, from the topmost child down.
    for (auto it = displayList_.entries.rbegin(); it != displayList_.entries.rend(); ++it) {
        Character* child = it->get();
        if (!child || !child->getVisible()) continue;
        last = child->getTopmostMouseEntity(local.x, local.y);
        anyHit = anyHit || last;
        if (last && last->canHandleMouseEvent()) {
            handling = last;
            break;
        }
        // Ends the search whether or not the child itself was hit.
        if (std::strcmp(child->getName().c_str(), kHitZone) == 0) break;
    }
    Player* player = getPlayer();
    if (player && player->isAS3()) {
        // With mouseChildren off, the container stands in for whatever was hit inside it.
        if (last && !mouseChildren_) return this;
        if (handling) return handling;
    }
    // Reached by ActionScript 2 content in each case, where a container that takes the mouse wins
    // over its children. In ActionScript 3 a handling child has been returned above.
    if (anyHit && canHandleMouseEvent()) return this;
    return handling ? handling : last;
}

bool ASDisplayObjectContainer::hitTest(float x, float y, bool shapeFlag) {
    if (!shapeFlag) {
        Rect bound;
        getBound(&bound);
        // getBound() answers in the parent's coordinates, so the parent's world matrix, not the
        // container's own, leads to the stage. The edges count as inside.
        if (Character* parent = getParent()) parent->getWorldMatrix().transformRect(&bound);
        return x >= bound.xMin && x <= bound.xMax && y >= bound.yMin && y <= bound.yMax;
    }
    if (!getVisible()) return false;
    Matrix inverse;
    inverse.setInverse(getMatrix());
    const Point local = inverse.transform(Point(x, y));
    for (const DisplayObjectInfo& child : displayList_.entries)
        if (child->getVisible() && child->hitTest(local.x, local.y, true)) return true;
    return false;
}

void ASDisplayObjectContainer::getBound(Rect* bound) {
    if (displayList_.entries.empty()) {
        *bound = emptyRect();
        return;
    }
    if (isInvalid()) {
        Rect merged = emptyRect();
        for (const DisplayObjectInfo& entry : displayList_.entries) {
            Rect child;
            entry->getBound(&child);
            // Leaves out children without an area. An empty container among them reports its
            // inside-out rectangle, whose width is negative.
            if (child.xMax - child.xMin <= 0 || child.yMax - child.yMin <= 0) continue;
            getMatrix().transformRect(&child);
            merged.xMin = std::min(merged.xMin, child.xMin);
            merged.xMax = std::max(merged.xMax, child.xMax);
            merged.yMin = std::min(merged.yMin, child.yMin);
            merged.yMax = std::max(merged.yMax, child.yMax);
        }
        bound_ = merged;
        // Cleared after the children were asked. Any later change below sets the flag again,
        // because invalidate() always climbs to the root.
        clearInvalid();
    }
    *bound = bound_;
}

void ASDisplayObjectContainer::extendBoundingBox(const Transform& parentTransform, Box3* box) {
    Transform own = parentTransform;
    Transform local;
    getLocalTransform(this, &local);
    // Order matters: the parent's transform comes first and the local one is applied below it, and
    // the children continue from the result.
    own.concatenate(local);
    for (const DisplayObjectInfo& child : displayList_.entries)
        if (child->getVisible()) child->extendBoundingBox(own, box);
}

void ASDisplayObjectContainer::remark3DChildren() {
    for (const DisplayObjectInfo& entry : displayList_.entries) {
        Character* child = entry.get();
        if (!child || !child->is(CLASS_CONTAINER)) continue;
        TransformBlock* childBlock = child->getTransformBlock();
        if (childBlock && childBlock->has3DTransform) {
            // Dropped first so that markAs3D() sets the mark anew under the present ancestors.
            childBlock->has3DTransform = false;
            child->markAs3D();
            if (child->contains3D()) continue; // marking went down already
        }
        child->remark3DChildren();
    }
}

} // namespace plume
