/*
 * Holds what all display objects share: placement, world transforms, invalidation, the numbered
 * script properties and calls into clip methods. Matrix, colour transform, effect and name are
 * pointers, first to shared defaults or the movie's own data; a block of private copies is
 * allocated once something must be stored per object. World values are cached with dirty flags and
 * brought up to date from the topmost changed ancestor down. Changes to the look go through
 * invalidate(), which also marks every ancestor, since their caches and bounds include this
 * object. Questions an object can't answer, such as the mouse state or the root, climb to its
 * parent.
 */
#include "plume/display/Character.h"
#include "plume/display/Transform3D.h"

#include "plume/base/Finite.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/base/SharedValues.h"
#include "plume/display/CharacterDef.h"
#include "plume/player/Player.h"
#include "plume/render/RenderCache.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASEvent.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace plume {

namespace {

constexpr float kDegreesPerRadian = 57.2957763671875f; // the single-precision factor scripts see
constexpr float kPi = 3.1415927f;
constexpr float kSmallestSize = 1.1754944e-38f;
// ActionScript 2 counts scale and alpha in percent, where ActionScript 3 uses plain factors.
constexpr float kAS2Factor = 100.0f;

// NaN, infinities and numbers beyond the float range become 0, so a script can't put them into a
// matrix.
float storable(double value) {
    return std::isfinite(value) && std::fabs(value) <= double(FLT_MAX) ? float(value) : 0.0f;
}

float rowLength(float x, float y) {
    return std::sqrt(x * x + y * y);
}

enum StandardProperty {
    PROP_X = 0,
    PROP_Y = 1,
    PROP_XSCALE = 2,
    PROP_YSCALE = 3,
    PROP_ALPHA = 6,
    PROP_VISIBLE = 7,
    PROP_WIDTH = 8,
    PROP_HEIGHT = 9,
    PROP_ROTATION = 10,
    PROP_TARGET = 11,
    PROP_NAME = 13,
    PROP_DROPTARGET = 14,
    PROP_URL = 15,
    PROP_HIGHQUALITY = 16,
    PROP_FOCUSRECT = 17,
    PROP_SOUNDBUFTIME = 18,
    PROP_XMOUSE = 19,
    PROP_YMOUSE = 20,
    PROP_PARENT = 21,
    PROP_THIS = 34,
    PROP_ROOT = 36,
    PROP_DOT = 37,
    PROP_DOTDOT = 38,
    PROP_LEVEL0 = 39,
    PROP_GLOBAL = 40,
    PROP_STAGE = 41,
    PROP_MOUSE_ENABLED = 58,
};

} // namespace

// The defaults are shared by all objects and must never be written through these pointers; the
// setters redirect them to the block first. The count raised here is taken back in the destructor.
Character::Character(Player* player, Character* parent, int id, int classId)
    : ASEventDispatcher(player), parent_(parent), id_(id), name_(&emptyPermanentString()),
      cxform_(&identityCxForm()), matrix_(&identityMatrix()), effect_(&defaultEffect()),
      classId_(uint8_t(classId)) {
    if (player) player->countDisplayObject(1);
}

Character::~Character() {
    if (Player* player = getPlayer()) player->countDisplayObject(-1);
    if (block_) {
        block_->~TransformBlock();
        // The block was built by placement new in memory from allocate(), so it needs the explicit
        // destructor call and the same size here; delete would not match.
        deallocate(block_, sizeof(TransformBlock));
    }
}

bool Character::is(int classId) const {
    return classId == classId_ || classId == CLASS_CHARACTER || ASEventDispatcher::is(classId);
}

// Made on first use and kept at the same address until the destructor, which is why matrix_,
// cxform_, effect_ and name_ may point into it.
Character::TransformBlock& Character::block() {
    if (!block_) block_ = new (allocate(sizeof(TransformBlock))) TransformBlock;
    return *block_;
}

void Character::setVisible(bool visible) {
    // Setting the same value again keeps the render caches of all ancestors valid.
    if (visible == visible_) return;
    visible_ = visible;
    invalidate();
}

void Character::writeMatrix(const Matrix& matrix) {
    // Copied before the pointer moves, so the argument may be the matrix in use now, shared or
    // own.
    block().matrix = matrix;
    matrix_ = &block_->matrix;
    matrixDirty_ = true;
    invalidate();
}

void Character::setMatrix(const Matrix& matrix) {
    writeMatrix(matrix);
}

void Character::setCxForm(const CxForm& cxform) {
    block().cxform = cxform;
    cxform_ = &block_->cxform;
    cxformDirty_ = true;
    invalidate();
}

void Character::setEffect(const Effect& effect) {
    block().effect = effect;
    effect_ = &block_->effect;
    invalidate();
}

// Takes over the pointers without copying. The pointed-to values must outlive their use here, that
// is, until another placement or a setter replaces them. Null leaves that part as it is.
void Character::setPlacement(const Matrix* matrix, const CxForm* cxform, const Effect* effect) {
    if (matrix) {
        matrix_ = matrix;
        matrixDirty_ = true;
    }
    if (cxform) {
        cxform_ = cxform;
        cxformDirty_ = true;
    }
    if (effect) effect_ = effect;
    invalidate();
}

void Character::updateWorldMatrix() {
    Character* parent = getParent();
    // Reads the parent's cached matrix as it stands, so the parent must be up to date;
    // updateChain() and drawing from the top down see to that. Without a parent the own matrix is
    // the world matrix.
    worldMatrix_ = parent ? multiply(parent->worldMatrix_, *matrix_) : multiply(Matrix(), *matrix_);
    matrixDirty_ = false;
}

void Character::updateWorldCxForm() {
    Character* parent = getParent();
    worldCxForm_ = parent ? parent->worldCxForm_ : CxForm();
    // Comparing addresses is enough to spot an object that never got a colour transform, and saves
    // the multiplication.
    if (cxform_ != &identityCxForm()) worldCxForm_.concatenate(*cxform_);
    cxformDirty_ = false;
}

namespace {

// Brings `self` up to date: the topmost marked ancestor first, then on down the path to `self`, each
// from its parent's cache; a container's update clears its subtree's flags on the way.
template <class IsDirty, class Update> void updateChain(Character* self, IsDirty isDirty, Update update) {
    // Each round looks along the whole path again, because an update changes the flags. If a clip
    // and its grandchild are marked and each update clears just its own flag, round one does the
    // clip, round two the grandchild, and round three finds nothing and ends.
    for (;;) {
        Character* topmost = nullptr;
        for (Character* c = self; c; c = c->getParent())
            if (isDirty(c)) topmost = c;
        if (!topmost) return;
        update(topmost);
    }
}

} // namespace

const Matrix& Character::getWorldMatrix() {
    updateChain(
        this, [](Character* c) { return c->matrixDirty_; }, [](Character* c) { c->updateWorldMatrix(); });
    return worldMatrix_;
}

const CxForm& Character::getWorldCxForm() {
    updateChain(
        this, [](Character* c) { return c->cxformDirty_; }, [](Character* c) { c->updateWorldCxForm(); });
    return worldCxForm_;
}

// Updates this object alone, from the parent's caches. It suits passes that have already handled
// the parent; elsewhere getWorldMatrix() and getWorldCxForm() are the ones to call.
void Character::updateMatrices() {
    if (matrixDirty_) updateWorldMatrix();
    if (cxformDirty_) updateWorldCxForm();
}

bool Character::invalidate() {
    // Goes all the way up without stopping at objects already marked, since an ancestor may have
    // cleared its flag while one below it has not.
    for (Character* c = this; c; c = c->getParent()) {
        if (c->renderCache_) c->renderCache_->invalid = true;
        c->invalid_ = true;
    }
    return true;
}

void Character::setRenderCacheEnabled(bool enabled) {
    renderCacheEnabled_ = enabled;
    // A cache kept from an earlier time must not be replayed after the switch.
    if (renderCache_) renderCache_->invalid = true;
}

RenderCache* Character::freshRenderCache() {
    if (renderCache_)
        renderCache_->clear();
    else
        renderCache_.reset(new RenderCache);
    return renderCache_.get();
}

void Character::dispatchEvent(ASEvent* event) {
    ASEventDispatcher::dispatchEvent(event);
    Character* parent = getParent();
    // Listeners here run before those of the parent, and the call repeats at each level until the
    // event doesn't bubble or the root is reached.
    if (event->bubbles && parent) parent->dispatchEvent(event);
}

// Climbs until an ancestor overrides this with a real answer; at the top the result is all zeros.
void Character::getMouseState(int* x, int* y, int* buttons) {
    if (Character* parent = getParent()) {
        parent->getMouseState(x, y, buttons);
        return;
    }
    *x = *y = *buttons = 0;
}

CharacterDef* Character::getMovieDefinition() {
    Character* parent = getParent();
    return parent ? parent->getMovieDefinition() : nullptr;
}

CharacterDef* Character::findExportedResource(const String& name) {
    Character* parent = getParent();
    return parent ? parent->findExportedResource(name) : nullptr;
}

Character* Character::getRootMovie() {
    Character* parent = getParent();
    return parent ? parent->getRootMovie() : nullptr;
}

void Character::getBound(Rect* bound) {
    *bound = Rect();
    if (CharacterDef* definition = getCharacterDef()) definition->getBound(bound);
    // The definition's bound is in local coordinates; the result is in the parent's, and
    // getWidth(), getHeight() and hitTestObject() count on that.
    getMatrix().transformRect(bound);
}

float Character::getWidth() {
    Rect bound;
    getBound(&bound);
    const float width = bound.xMax - bound.xMin;
    // Also catches the negative width of an inside-out rectangle, so an empty container is 0 wide.
    return width < kSmallestSize ? 0 : width;
}

float Character::getHeight() {
    Rect bound;
    getBound(&bound);
    const float height = bound.yMax - bound.yMin;
    return height < kSmallestSize ? 0 : height;
}

void Character::getTargetPath(String* path) {
    Character* parent = getParent();
    if (!parent) {
        *path = "/";
        return;
    }
    // The parent writes its path first. The root gives "/", a child "a" makes it "/a" and an
    // unnamed child of that "/a/noname"; the slash is added only where the path is not just the
    // root's.
    parent->getTargetPath(path);
    if (!(*path == "/")) *path += "/";
    *path += name_->length() ? name_->c_str() : "noname";
}

void Character::rootToLocal(Point* point) {
    // Other kinds of object keep the root coordinates. When the 3D version reports success, it has
    // already converted the point.
    if (!is(CLASS_SPRITE_INSTANCE) || rootToLocal3D(this, point)) return;
    Matrix inverse;
    inverse.setInverse(getWorldMatrix());
    *point = inverse.transform(*point);
}

bool Character::hitTestObject(Character* other) {
    Rect mine, theirs;
    getBound(&mine);
    other->getBound(&theirs);
    // Both bounds go through their own parent's world matrix so that they are compared on the
    // stage, even under different parents. Rectangles that merely touch count as a hit.
    if (Character* parent = getParent()) parent->getWorldMatrix().transformRect(&mine);
    if (Character* parent = other->getParent()) parent->getWorldMatrix().transformRect(&theirs);
    return !(mine.xMax < theirs.xMin || theirs.xMax < mine.xMin || mine.yMax < theirs.yMin ||
             theirs.yMax < mine.yMin);
}

float Character::propertyFactor() const {
    Player* player = getPlayer();
    // Zero stands for "no player". Callers must check it before dividing by the factor, and they
    // report the property as missing.
    if (!player) return 0;
    return player->isAS3() ? 1.0f : kAS2Factor;
}

void Character::setName(const ASValue& value) {
    // An interned name is shared as it is; any other text goes into the block.
    if (const String* interned = value.getPermanentString()) {
        name_ = interned;
        return;
    }
    // A value that is no string gives an empty name.
    block().name = value.isString() ? String(value.toString()) : String();
    name_ = &block_->name;
}

// Returns false for ids it doesn't know, so the caller can look elsewhere. Subclasses answer their
// own ids first and pass the rest on to this one.
bool Character::getStandardMember(int id, ASValue* out) {
    const Matrix& m = getMatrix();
    const float k = propertyFactor();
    switch (id) {
    case PROP_X:
        out->setNumber(m.tx);
        return true;
    case PROP_Y:
        out->setNumber(m.ty);
        return true;
    case PROP_XSCALE:
        if (k == 0) return false;
        // The length of the matrix row, which rotation leaves alone: a = 0.6 and b = 0.8 read as
        // 100 in ActionScript 2 and as 1 in ActionScript 3. A length is never negative, so
        // mirroring doesn't show.
        out->setNumber(rowLength(m.a, m.b) * k);
        return true;
    case PROP_YSCALE:
        if (k == 0) return false;
        out->setNumber(rowLength(m.c, m.d) * k);
        return true;
    case PROP_ALPHA:
        if (k == 0) return false;
        out->setNumber(getCxForm().m[3][0] * k);
        return true;
    case PROP_VISIBLE:
        out->setBool(visible_);
        return true;
    case PROP_WIDTH:
        // Scripts see whole numbers, cut off rather than rounded: 10.9 reads as 10. Setting a size
        // works with the exact one.
        out->setNumber(int(getWidth()));
        return true;
    case PROP_HEIGHT:
        out->setNumber(int(getHeight()));
        return true;
    case PROP_ROTATION:
        // In degrees from -180 to 180. The setter takes the angle from the same two matrix
        // elements.
        out->setNumber(std::atan2(m.c, m.a) * kDegreesPerRadian);
        return true;
    case PROP_TARGET: {
        String path;
        getTargetPath(&path);
        out->setString(path);
        return true;
    }
    case PROP_NAME:
        out->setString(*name_);
        return true;
    case PROP_DROPTARGET:
        out->setString("/_root");
        return true;
    case PROP_URL:
        out->setString("plume");
        return true;
    case PROP_HIGHQUALITY:
        out->setBool(true);
        return true;
    case PROP_FOCUSRECT:
        out->setBool(false);
        return true;
    case PROP_SOUNDBUFTIME:
        out->setNumber(0);
        return true;
    case PROP_XMOUSE:
    case PROP_YMOUSE: {
        int x = 0, y = 0, buttons = 0;
        // The position comes in root coordinates and is converted as a whole, as a rotated object
        // needs both parts to get either one.
        getMouseState(&x, &y, &buttons);
        Point point{float(x), float(y)};
        rootToLocal(&point);
        out->setNumber(id == PROP_XMOUSE ? point.x : point.y);
        return true;
    }
    case PROP_PARENT:
    case PROP_DOTDOT:
        out->setObject(getParent());
        return true;
    case PROP_THIS:
    case PROP_DOT:
        out->setObject(this);
        return true;
    case PROP_ROOT:
    case PROP_LEVEL0:
        out->setObject(getRootMovie());
        return true;
    case PROP_GLOBAL:
    case PROP_STAGE: {
        Player* player = getPlayer();
        if (!player) return false;
        out->setObject(id == PROP_GLOBAL ? player->getGlobal() : player->getStage());
        return true;
    }
    case PROP_MOUSE_ENABLED:
        out->setBool(mouseEnabled_);
        return true;
    default:
        return false;
    }
}

bool Character::setStandardMember(int id, const ASValue& value) {
    const float k = propertyFactor();
    // Works on a copy, as the current matrix may be shared. The scales and the angle are taken out
    // first because setScaleRotation() needs all three, though a script changes one at a time.
    Matrix m = getMatrix();
    const float xScale = rowLength(m.a, m.b);
    const float yScale = rowLength(m.c, m.d);
    const float rotation = std::atan2(m.c, m.a);
    switch (id) {
    case PROP_X:
        m.tx = storable(value.toNumber());
        writeMatrix(m);
        return true;
    case PROP_Y:
        m.ty = storable(value.toNumber());
        writeMatrix(m);
        return true;
    case PROP_XSCALE:
    case PROP_YSCALE:
        if (k == 0) return false;
        if (id == PROP_XSCALE)
            m.setScaleRotation(finite(float(value.toNumber()) / k), yScale, rotation);
        else
            m.setScaleRotation(xScale, finite(float(value.toNumber()) / k), rotation);
        writeMatrix(m);
        return true;
    case PROP_ALPHA: {
        if (k == 0) return false;
        CxForm cxform = getCxForm();
        // Divided by the factor that reading multiplies with: 50 in ActionScript 2 is stored as
        // 0.5.
        cxform.m[3][0] = storable(value.toNumber() / k);
        setCxForm(cxform);
        return true;
    }
    case PROP_VISIBLE:
        setVisible(value.toBool());
        return true;
    case PROP_WIDTH:
    case PROP_HEIGHT: {
        const double size = value.toNumber();
        // Zero, negative and NaN sizes count as handled but change nothing. The comparison is
        // written this way round because NaN fails every comparison.
        if (!(size > 0)) return true;
        // The new scale is the old one times wanted over present size: at scale 2 and width 50, a
        // width of 100 gives scale 4. The size along the other axis isn't held, as a rotated
        // object's bound depends on both scales.
        if (id == PROP_WIDTH)
            m.setScaleRotation(finite(float(xScale * size / getWidth())), yScale, rotation);
        else
            m.setScaleRotation(xScale, finite(float(yScale * size / getHeight())), rotation);
        writeMatrix(m);
        return true;
    }
    case PROP_ROTATION:
        m.setScaleRotation(xScale, yScale, finite(float(value.toNumber()) * kPi / 180.0f));
        writeMatrix(m);
        return true;
    case PROP_NAME:
        setName(value);
        return true;
    // Accepted and dropped; reading them gives fixed values.
    case PROP_HIGHQUALITY:
    case PROP_FOCUSRECT:
    case PROP_SOUNDBUFTIME:
        return true;
    case PROP_MOUSE_ENABLED:
        mouseEnabled_ = value.toBool();
        return true;
    default:
        return false;
    }
}

void Character::setDisplayCallback(DisplayCallback callback, void* userData) {
    block().displayCallback = callback;
    block_->userData = userData;
}

void Character::invokeDisplayCallback() {
    if (!block_ || !block_->displayCallback) return;
    // The callback runs without a render handler too; with one, the begin and end calls must stay
    // paired around it.
    RenderHandler* handler = getRenderHandler();
    if (handler) handler->beginDisplayCallback();
    RenderState state{this, getWorldMatrix(), getWorldCxForm()};
    block_->displayCallback(state, block_->userData);
    if (handler) handler->endDisplayCallback();
}

void invokeHandler(ASValue* result, Character* target, const char* handlerName, const ASValue* args,
                   int argCount) {
    result->setUndefined();
    // An object that is no clip, such as a button, has its handlers looked up in its parent.
    Character* clip = !target || target->is(CLASS_SPRITE_INSTANCE) ? target : target->getParent();
    ASValue handler;
    // Checked in advance so that a clip without this handler costs no call, and the result stays
    // undefined.
    if (!clip || !clip->is(CLASS_SPRITE_INSTANCE) ||
        !ASValue(clip).getMember(String(handlerName), &handler) || !handler.toFunction())
        return;
    invokeMethod(result, target, handlerName, args, argCount);
}

void invokeMethod(ASValue* result, Character* target, const char* methodName, const ASValue* args,
                  int argCount) {
    result->setUndefined();
    if (!target) return;
    Character* clip = target->is(CLASS_SPRITE_INSTANCE) ? target : target->getParent();
    if (!clip || !clip->is(CLASS_SPRITE_INSTANCE)) return;
    // The method may remove the clip from the stage; this reference keeps it and its environment
    // until the stack has been restored.
    const smart_ptr<Character> held(clip);
    Player* player = clip->getPlayer();
    ASEnvironment local(player, argCount >= 0 && argCount <= ASEnvironment::kInlineValues);
    ASEnvironment* env = &local;
    // ActionScript 2 code runs in the clip's own environment, where its variables are. Other calls
    // use the local one.
    if (player && !player->isAS3() && clip->getEnvironment()) env = clip->getEnvironment();
    // The clip's method, run with the target as this.
    const int before = env->stackSize();
    // Pushed from last to first so that args[0] ends on top, at stackSize() - 1, the index passed
    // to call_method(). With two arguments on an empty stack, args[1] lies at 0 and args[0] at 1.
    for (int i = argCount - 1; i >= 0; --i)
        env->push(args[i]);
    ASValue method;
    if (!ASValue(clip).getMember(String(methodName), &method)) method.setUndefined();
    call_method(result, method, env, ASValue(target), argCount, env->stackSize() - 1, methodName);
    // The clip's environment outlives this call, so its stack must return to the depth it had
    // before the arguments.
    env->dropTo(before);
}

} // namespace plume
