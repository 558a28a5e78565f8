// The package flash.display: DisplayObject, DisplayObjectContainer, Sprite, MovieClip, FrameLabel.
#include "plume/FunctionCall.h"
#include "plume/as2/ASPoint.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASBitmap.h"
#include "plume/as3/ASFrameLabel.h"
#include "plume/as3/ASGraphics.h"
#include "plume/as3/ASLoader.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ASRectangle.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Log.h"
#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/display/DisplayDepth.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Player.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEvent.h"
#include "plume/script/ASProperty.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

// Native code behind the script's display objects: a call is checked for its `this` and arguments,
// then works on the DisplayList of the container or on the object's matrices. Both add calls go
// through addChildToContainer, which moves the child between lists and sends "added". List
// position and depth are separate here, so the natives that move entries by index finish with
// noteOrder. The geometry calls return new flash.geom objects made by the engine.
// registerDisplayPackage ties the natives to their classes, base classes first.
constexpr int kLowestScriptDepth = 16383;
const char* const kAdded = "added";

// Null for a value without an object and for an object of another class, so one pointer test in
// the natives covers both cases before the cast is used.
Character* character(const ASValue& value) {
    ASObject* object = value.toObject();
    return object && object->is(CLASS_CHARACTER) ? static_cast<Character*>(object) : nullptr;
}

Character* self(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_CHARACTER) ? static_cast<Character*>(call.thisPtr)
                                                             : nullptr;
}

ASDisplayObjectContainer* container(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_CONTAINER)
               ? static_cast<ASDisplayObjectContainer*>(call.thisPtr)
               : nullptr;
}

// Entries moved by index leave depth order; depth lookups then scan the list.
void noteOrder(DisplayList& list) {
    // Worked out afresh from the whole list, so a later move that restores the order sets the flag
    // again. Depths 1, 3, 5 or 1, 3, 3 count as ordered, 1, 5, 3 do not.
    list.depthOrdered = std::is_sorted(
        list.entries.begin(), list.entries.end(),
        [](const DisplayObjectInfo& a, const DisplayObjectInfo& b) { return a->getDepth() < b->getDepth(); });
}

int nextScriptDepth(const DisplayList& list) {
    // Starting from 16383 makes an empty list, or one whose entries lie lower, give 16384. With a
    // deepest entry at 16390 the result is 16391.
    int deepest = kLowestScriptDepth;
    // The scan covers the whole list because the last entry need not be the deepest once entries
    // have been moved by index.
    for (const DisplayObjectInfo& entry : list.entries)
        deepest = std::max(deepest, entry->getDepth());
    return deepest + 1;
}

} // namespace

bool addChildToContainer(ASDisplayObjectContainer* parent, Character* child) {
    DisplayList& list = parent->getDisplayList();
    // A direct child of this parent counts as success at once: it keeps its depth and position and
    // gets no second "added".
    if (findInDisplayList(list, child) >= 0) return true;
    // Checked before the child leaves its old parent, so that a refused move leaves it where it was.
    if (!fitsInDisplayTree(parent, child)) return false;
    // Leaving the old list may release the last reference to the child. This one keeps it alive
    // until the function returns.
    const smart_ptr<Character> held(child);
    // The old list is reached through getParent, so this has to come before setParent. A parent
    // that is not a container has no such list and is left alone.
    if (Character* old = child->getParent(); old && old->is(CLASS_CONTAINER))
        removeFromDisplayList(static_cast<ASDisplayObjectContainer*>(old)->getDisplayList(), child);
    // Copies taken before the insertion, which is given null for the placement arguments; they are
    // put back once the child is in the list. The matrix stays relative to the parent, so under a
    // parent placed elsewhere the child appears elsewhere.
    const Matrix matrix = child->getMatrix();
    const CxForm cxform = child->getCxForm();
    const Effect effect = child->getEffect();
    child->setParent(parent);
    addToDisplayList(list, child, nextScriptDepth(list), false, nullptr, nullptr, nullptr, 1, 0);
    child->setMatrix(matrix);
    child->setCxForm(cxform);
    child->setEffect(effect);
    // Climbs from the child through its new ancestors, which works only after setParent; before it
    // the walk would have marked the old ones.
    for (Character* c = child; c; c = c->getParent())
        c->invalidate();
    // Sent last, so that listeners find the child with its parent, depth and placement set.
    // Without a player, an engine or an event object the notice is skipped and the move still
    // succeeds.
    if (AS3Engine* engine = parent->getPlayer() ? parent->getPlayer()->getAS3Engine() : nullptr)
        if (ASEvent* event = engine->getEvent(String(kAdded))) {
            // Bubbling lets listeners on the ancestors hear about the new child too.
            event->bubbles = true;
            child->dispatchEvent(event);
        }
    return true;
}

namespace {

void nativeAddChild(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    Character* child = character(call.arg(0));
    if (!parent || call.nargs < 1 || !child) return;
    // The child is the return value on success. A refused move leaves the result untouched.
    if (addChildToContainer(parent, child)) call.result->setObject(child);
}

void nativeAddChildAt(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    Character* child = character(call.arg(0));
    if (!parent || call.nargs < 2 || !child || !addChildToContainer(parent, child)) return;
    auto& entries = parent->getDisplayList().entries;
    const int index = toInt32(call.arg(1).toNumber());
    const int last = int(entries.size()) - 1;
    // With four entries after the add, index 1 turns A B C D into A D B C. Index 3 is the back
    // itself, and a negative or larger index leaves the order alone.
    if (index >= 0 && index < last) {
        // The entry is copied out first because pop_back destroys the one in the list.
        DisplayObjectInfo moved = entries.back();
        entries.pop_back();
        entries.insert(entries.begin() + index, moved);
    }
    // The entry has changed position but not depth, so the list may no longer be sorted by depth.
    noteOrder(parent->getDisplayList());
    call.result->setObject(child);
}

void nativeRemoveChild(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    Character* child = character(call.arg(0));
    if (parent && call.nargs >= 1 && child) removeFromDisplayList(parent->getDisplayList(), child);
}

void nativeRemoveChildAt(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    if (!parent || call.nargs < 1) return;
    const int index = toInt32(call.arg(0).toNumber());
    // An index outside the list is ignored. Taking one entry out cannot unsort the others, so
    // noteOrder is not needed here.
    if (index >= 0 && index < int(parent->getDisplayList().entries.size()))
        removeDisplayListEntry(parent->getDisplayList(), index);
}

void nativeGetChildAt(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    // Null is set before the checks, so a wrong `this`, a missing argument and an index out of
    // range give the script null.
    call.result->setObject(nullptr);
    if (!parent || call.nargs < 1) return;
    const int index = toInt32(call.arg(0).toNumber());
    const auto& entries = parent->getDisplayList().entries;
    if (index >= 0 && index < int(entries.size())) call.result->setObject(entries[size_t(index)].get());
}

void nativeGetChildByName(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    call.result->setObject(nullptr);
    if (!parent || call.nargs < 1) return;
    const String name(call.arg(0).isString() ? call.arg(0).toString() : "");
    call.result->setObject(findDisplayObjectByName(parent->getDisplayList(), name));
}

void nativeGetChildIndex(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    Character* child = character(call.arg(0));
    // -1 stands for a child that is not in the list as well as for a wrong `this` or an argument
    // that is not a character.
    call.result->setNumber(parent && child ? findInDisplayList(parent->getDisplayList(), child) : -1);
}

void nativeContains(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    Character* child = character(call.arg(0));
    call.result->setBool(parent && child && findInDisplayList(parent->getDisplayList(), child) >= 0);
}

void nativeSwapChildren(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    if (!parent || call.nargs < 2) return;
    swapInDisplayList(parent->getDisplayList(), character(call.arg(0)), character(call.arg(1)));
    noteOrder(parent->getDisplayList());
}

// The entries change places, their depths stay.
void nativeSwapChildrenAt(const FunctionCall& call) {
    ASDisplayObjectContainer* parent = container(call);
    if (!parent || call.nargs < 2) return;
    auto& entries = parent->getDisplayList().entries;
    const int i = toInt32(call.arg(0).toNumber());
    const int j = toInt32(call.arg(1).toNumber());
    const int count = int(entries.size());
    // Both indexes must be valid before anything changes. Equal indexes pass and leave the list as
    // it was.
    if (i < 0 || j < 0 || i >= count || j >= count) return;
    std::swap(entries[size_t(i)], entries[size_t(j)]);
    // Swapping neighbours of depths 5 and 9 leaves the list reading 9, 5, so the flag has to be
    // worked out again.
    noteOrder(parent->getDisplayList());
}

// The bound, widened to the origin, in the space of the target.
void nativeGetBounds(const FunctionCall& call) {
    Character* object = self(call);
    if (!object) return;
    // Without an argument the object measures itself in its own space. An argument that is not a
    // character gives a null target, which ends in world coordinates below.
    Character* target = call.nargs == 1 ? character(call.arg(0)) : object;
    Rect r;
    object->getBound(&r);
    // Only a bound with its edges reversed is changed here. An xMin of 10 with an xMax of -10
    // becomes 0 and 0, so the transforms below start from ordered edges.
    if (r.xMax < r.xMin || r.yMax < r.yMin) {
        r.xMin = std::min(r.xMin, 0.0f);
        r.yMin = std::min(r.yMin, 0.0f);
        r.xMax = std::max(r.xMax, 0.0f);
        r.yMax = std::max(r.yMax, 0.0f);
    }
    // The bound is treated as lying in the parent's space, so the object's own space is one
    // inverse matrix away.
    if (target == object) {
        Matrix inverse;
        inverse.setInverse(object->getMatrix());
        inverse.transformRect(&r);
    } else {
        // Gathers the matrices from the parent up to, but not including, the target. For an object
        // in A, with A in B and B as the target, `up` ends as A's matrix; if the target is the
        // parent itself, no matrix is added.
        Matrix up;
        bool found = false;
        for (Character* p = object->getParent(); p; p = p->getParent()) {
            if (p == target) {
                found = true;
                break;
            }
            // The outer matrix goes on the left, so that the inner one applies to the rectangle
            // first.
            up = multiply(p->getMatrix(), up);
        }
        if (found) {
            up.transformRect(&r);
        } else {
            // The target is no ancestor, so the way leads through world space: up with the
            // parent's world matrix, then down with the inverse of the target's. An object without
            // a parent skips the first step, a null target the second.
            if (Character* parent = object->getParent()) parent->getWorldMatrix().transformRect(&r);
            if (target) {
                Matrix inverse;
                inverse.setInverse(target->getWorldMatrix());
                inverse.transformRect(&r);
            }
        }
    }
    ASObject* made =
        object->getPlayer()->getAS3Engine()->createObject(String("flash.geom"), String("Rectangle"));
    // The class is checked before the cast. If the engine made no Rectangle, the result stays
    // untouched.
    if (!made || !made->is(ASRectangle::kClassId)) return;
    ASRectangle* rectangle = static_cast<ASRectangle*>(made);
    rectangle->left = r.xMin;
    rectangle->right = r.xMax;
    rectangle->top = r.yMin;
    rectangle->bottom = r.yMax;
    call.result->setObject(rectangle);
}

// A new Point of the point argument's x and y mapped through the world matrix or its inverse.
void mapPoint(const FunctionCall& call, bool toGlobal) {
    Character* object = self(call);
    ASObject* argument = call.nargs == 1 ? call.arg(0).toObject() : nullptr;
    if (!object || !argument || !argument->is(ASPoint::kClassId)) return;
    const ASPoint* point = static_cast<ASPoint*>(argument);
    // For an object whose world matrix only shifts by (100, 50), the point (10, 10) maps to (110,
    // 60), and the inverse takes (110, 60) back to (10, 10).
    Matrix m = object->getWorldMatrix();
    if (!toGlobal) m.setInverse(object->getWorldMatrix());
    const Point mapped = m.transform(Point{point->x, point->y});
    ASObject* made = object->getPlayer()->getAS3Engine()->createObject(String("flash.geom"), String("Point"));
    if (!made || !made->is(ASPoint::kClassId)) return;
    static_cast<ASPoint*>(made)->x = mapped.x;
    static_cast<ASPoint*>(made)->y = mapped.y;
    call.result->setObject(made);
}

void nativeLocalToGlobal(const FunctionCall& call) {
    mapPoint(call, true);
}

void nativeGlobalToLocal(const FunctionCall& call) {
    mapPoint(call, false);
}

void nativeHitTestObject(const FunctionCall& call) {
    Character* object = self(call);
    Character* other = character(call.arg(0));
    call.result->setBool(object && other && object->hitTestObject(other));
}

void nativeHitTestPoint(const FunctionCall& call) {
    Character* object = self(call);
    if (!object || call.nargs < 2) return;
    // The third argument is handed to hitTest as its flag and counts as false when left out.
    call.result->setBool(object->hitTest(float(call.arg(0).toNumber()), float(call.arg(1).toNumber()),
                                         call.nargs > 2 && call.arg(2).toBool()));
}

ASObject* createSprite(Player* player) {
    // The local pointer owns the definition while the instance is built and lets go on return, so
    // the instance needs a reference of its own for the definition to outlive this call.
    smart_ptr<SpriteDefinition> empty(new SpriteDefinition(player, nullptr));
    return new SpriteInstance(player, empty.get(), nullptr, nullptr, 0);
}

void constructSprite(const FunctionCall& call) {
    // Sprite and MovieClip share this step, and a `this` that is no clip is passed over.
    if (SpriteInstance* c = thisClip(call)) constructDisplayList(c->getDisplayList());
}

} // namespace

void registerDisplayPackage(AS3Engine* engine) {
    ASPackage* display = engine->findPackage(String("flash.display"), true);
    // The base of DisplayObject comes from flash.events, so that package has to be registered
    // earlier for display objects to inherit the listener methods.
    ASClass* dispatcher = engine->findClass(String("flash.events"), String("EventDispatcher"), false);
    registerNativeClass(display, "FrameLabel", &createFrameLabel, &constructNothing, nullptr);
    // DisplayObject and DisplayObjectContainer have no creator: they serve as bases that carry the
    // shared methods.
    ASClass* object = registerNativeClass(display, "DisplayObject", nullptr, &constructNothing, dispatcher);
    // Names and natives pair up by position and the count is passed by hand. A new method needs an
    // entry at the same place in both arrays and a higher count in the call.
    const char* const objectNames[] = {"getBounds", "localToGlobal", "globalToLocal", "hitTestObject",
                                       "hitTestPoint"};
    const NativeFunction objectNatives[] = {&nativeGetBounds, &nativeLocalToGlobal, &nativeGlobalToLocal,
                                            &nativeHitTestObject, &nativeHitTestPoint};
    addBuiltinMethods(object, objectNames, objectNatives, 5);
    ASClass* container =
        registerNativeClass(display, "DisplayObjectContainer", nullptr, &constructNothing, object);
    const char* const containerNames[] = {"addChild",     "addChildAt",     "removeChild",   "removeChildAt",
                                          "getChildAt",   "getChildByName", "getChildIndex", "contains",
                                          "swapChildren", "swapChildrenAt"};
    const NativeFunction containerNatives[] = {&nativeAddChild,      &nativeAddChildAt, &nativeRemoveChild,
                                               &nativeRemoveChildAt, &nativeGetChildAt, &nativeGetChildByName,
                                               &nativeGetChildIndex, &nativeContains,   &nativeSwapChildren,
                                               &nativeSwapChildrenAt};
    addBuiltinMethods(container, containerNames, containerNatives, 10);
    ASClass* sprite = registerNativeClass(display, "Sprite", &createSprite, &constructSprite, container);
    // MovieClip is registered inside the argument list, where `sprite` is already available as its
    // base.
    registerClipMembers(sprite,
                        registerNativeClass(display, "MovieClip", &createSprite, &constructSprite, sprite));
    // These helpers take the classes made above as arguments, so they have to come after them.
    registerLoaderClasses(display, container, dispatcher);
    registerStageClasses(display, container);
    registerBitmapClasses(display, object);
}

} // namespace plume
