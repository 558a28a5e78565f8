/*
 * Manages the value stack, the flat list of locals and the current target for running script. The
 * target is referenced weakly, with a counted reference beside it when it is not the owner, so
 * both must change together through setTarget.
 */
#include "plume/script/ASEnvironment.h"

#include "plume/player/Player.h"
#include "plume/script/ASObject.h"

#include <utility>

namespace plume {

ASEnvironment::ASEnvironment(Player* player, bool inlineStack) : player_(player) {
    if (inlineStack) stack_.setFixedBuffer(inlineStore_, kInlineValues);
}

ASEnvironment::~ASEnvironment() {
    stack_.resize(0); // before the inline store goes
}

void ASEnvironment::reset() {
    stack_.resize(0);
    for (ASValue& value : globalRegisters_)
        if (!value.isUndefined()) value = ASValue();
    localRegisters_.resize(0);
    registerFileSize_ = 0;
    localFrames_.resize(0);
    if (!pendingException_.isUndefined()) pendingException_ = ASValue();
    if (owner_.get()) owner_ = nullptr;
    if (target_.get() || heldTarget_) setTarget(nullptr);
}

// Emptiness is not tested here; ASArray::init, for one, checks stackSize() first.
ASValue ASEnvironment::pop() {
    ASValue value(std::move(stack_.back()));
    stack_.pop_back();
    return value;
}

void ASEnvironment::addLocal(const String& name, const ASValue& value) {
    localFrames_.resize(localFrames_.size() + 1);
    localFrames_.back().name = name;
    localFrames_.back().value = value;
}

void ASEnvironment::setLocal(const String& name, const ASValue& value) {
    // The search ends at the empty-named marker, so a caller's local of the same name is left
    // alone and a new one is added.
    for (int i = localFrames_.size() - 1; i >= 0 && localFrames_[i].name.length() > 0; --i)
        if (localFrames_[i].name == name) {
            localFrames_[i].value = value;
            return;
        }
    addLocal(name, value);
}

void ASEnvironment::setTarget(ASObject* target) {
    target_ = target;
    heldTarget_ = target == owner_.get() ? nullptr : target;
}

void ASEnvironment::setOwner(ASObject* owner) {
    // Must precede setTarget, which compares against owner_ to decide whether to take a count.
    owner_ = owner;
    setTarget(owner);
}

} // namespace plume
