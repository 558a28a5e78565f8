#include "plume/display/Character.h"

#include "plume/base/Finite.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"

#include <new>

namespace plume {

namespace {

// m1 * m2 as affine maps: m2 first.
Matrix multiply(const Matrix& m1, const Matrix& m2) {
    Matrix m;
    m.a = finite(m1.a * m2.a + m1.b * m2.c);
    m.b = finite(m1.a * m2.b + m1.b * m2.d);
    m.tx = finite(m1.a * m2.tx + m1.b * m2.ty + m1.tx);
    m.c = finite(m1.c * m2.a + m1.d * m2.c);
    m.d = finite(m1.c * m2.b + m1.d * m2.d);
    m.ty = finite(m1.c * m2.tx + m1.d * m2.ty + m1.ty);
    return m;
}

} // namespace

Character::Character(Player* player, Character* parent, int id, int classId)
    : ASObject(player), parent_(parent), id_(id), classId_(classId) {}

Character::~Character() {
    if (block_) {
        block_->~TransformBlock();
        deallocate(block_, sizeof(TransformBlock));
    }
}

bool Character::is(int classId) const {
    return classId == classId_ || classId == CLASS_CHARACTER || ASObject::is(classId);
}

void Character::setMatrix(const Matrix& matrix) {
    matrix_ = matrix;
    matrixDirty_ = true;
}

void Character::setCxForm(const CxForm& cxform) {
    cxform_ = cxform;
    cxformDirty_ = true;
}

void Character::updateMatrices() {
    Character* parent = getParent();
    if (matrixDirty_) {
        worldMatrix_ = multiply(parent ? parent->getWorldMatrix() : Matrix(), matrix_);
        matrixDirty_ = false;
    }
    if (cxformDirty_) {
        worldCxForm_ = parent ? parent->getWorldCxForm() : CxForm();
        worldCxForm_.concatenate(cxform_);
        cxformDirty_ = false;
    }
}

CharacterDef* Character::getMovieDefinition() {
    Character* parent = getParent();
    return parent ? parent->getMovieDefinition() : nullptr;
}

Character* Character::getRootMovie() {
    Character* parent = getParent();
    return parent ? parent->getRootMovie() : nullptr;
}

Character::TransformBlock& Character::block() {
    if (!block_) block_ = new (allocate(sizeof(TransformBlock))) TransformBlock;
    return *block_;
}

void Character::setDisplayCallback(DisplayCallback callback, void* userData) {
    block().displayCallback = callback;
    block_->userData = userData;
}

void Character::invokeDisplayCallback() {
    if (!block_ || !block_->displayCallback) return;
    RenderHandler* handler = getRenderHandler();
    if (handler) handler->beginDisplayCallback();
    block_->displayCallback(this, block_->userData);
    if (handler) handler->endDisplayCallback();
}

} // namespace plume
