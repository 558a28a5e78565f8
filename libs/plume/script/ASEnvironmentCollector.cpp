// ASEnvironment, part: what the collector reaches through an environment.
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"

namespace plume {

namespace {

// Marking and clearing share this walk, so both cover the same stack, register and local slots. A
// new place for values belongs here, or the two would disagree.
template <class Visit>
void forEachValue(array<ASValue>& stack, ASValue* registers, array<ASValue>& locals,
                  array<ASEnvironment::FrameSlot>& frames, Visit visit) {
    for (ASValue& value : stack)
        visit(value);
    for (int i = 0; i < ASEnvironment::kGlobalRegisters; ++i)
        visit(registers[i]);
    for (ASValue& value : locals)
        visit(value);
    for (ASEnvironment::FrameSlot& slot : frames)
        visit(slot.value);
}

} // namespace

void ASEnvironment::thisAlive() {
    if (ASObject* target = target_.get()) target->thisAlive();
    forEachValue(stack_, globalRegisters_, localRegisters_, localFrames_, [](ASValue& value) {
        if (ASObject* object = value.toObject()) object->thisAlive();
    });
}

void ASEnvironment::clearRefs(int32_t stamp) {
    // Going through setTarget also releases the counted reference, which resetting target_ alone
    // would leave behind.
    if (target_ && target_->getAliveStamp() < stamp) setTarget(nullptr);
    forEachValue(stack_, globalRegisters_, localRegisters_, localFrames_, [stamp](ASValue& value) {
        ASObject* object = value.toObject();
        // Slots are blanked in place, so the stack depth and the register and local indices do not
        // shift under running code.
        if (object && object->getAliveStamp() < stamp) value.setUndefined();
    });
}

} // namespace plume
