#pragma once

#include "plume/ASValue.h"
#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/script/WithStackEntry.h"

namespace plume {

class ASObject;
class Character;
class Player;

// Where script code runs: the value stack, registers, local variables and the target object.
// An environment on its inline store holds 8 values without allocating; a deeper stack moves to the
// heap before it would overrun the store.
class ASEnvironment {
public:
    static constexpr int kInlineValues = 8;
    static constexpr int kGlobalRegisters = 4;

    // A local variable; an empty name marks where the locals of the current call begin.
    struct FrameSlot {
        String name;
        ASValue value;
    };

    explicit ASEnvironment(Player* player, bool inlineStack = true);
    ASEnvironment(const ASEnvironment&) = delete;
    ASEnvironment& operator=(const ASEnvironment&) = delete;
    ~ASEnvironment();
    // Back to what a fresh environment of the same player holds, keeping the storage.
    void reset();

    void push(const ASValue& value) { stack_.push_back(value); }
    void push(ASValue&& value) { stack_.push_back(std::move(value)); }
    // A string of an interning cache, built in its place.
    void pushPermanent(const String* text) { stack_.emplace_back() = ASValue::ofPermanent(text); }
    ASValue pop();
    // The value `depth` places below the top (0 is the top).
    ASValue& top(int depth) { return stack_[stack_.size() - 1 - depth]; }
    ASValue& bottom(int index) { return stack_[index]; }
    int stackSize() const { return stack_.size(); }
    // Cuts the stack back to `size` values.
    void dropTo(int size) { stack_.resize(size); }
    bool stackIsInline() const { return stack_.isFixed(); }

    ASValue& globalRegister(int index) { return globalRegisters_[index]; }
    array<ASValue>& localRegisters() { return localRegisters_; }
    // How many registers the running DefineFunction2 call has on top of the local registers.
    int registerFileSize() const { return registerFileSize_; }
    void setRegisterFileSize(int size) { registerFileSize_ = size; }
    array<FrameSlot>& localFrames() { return localFrames_; }
    void addLocal(const String& name, const ASValue& value);
    // Assigns the local of that name in the current call, else adds one.
    void setLocal(const String& name, const ASValue& value);
    // Adds an undefined local unless the current call has one of that name.
    void declareLocal(const String& name);
    // The newest slot of that name (exact case), in the current call only unless `wholeStack`; -1.
    int findLocal(const String& name, bool wholeStack) const;

    // Variables by name or path ("a.b.c", "/clip:v"): the with-stack, the locals, the target, the
    // special names and the global object. `withIndex` receives the with entry that answered, else -1.
    ASValue getVariable(const String& path, const WithStack& with, int* withIndex = nullptr) const;
    void setVariable(const String& path, const ASValue& value, const WithStack& with);
    ASValue getVariableRaw(const String& name, const WithStack& with, int* withIndex) const;
    void setVariableRaw(const String& name, const ASValue& value, const WithStack& with);

    // The target when it is a display object.
    Character* getTarget() const;
    ASObject* getTargetObject() const { return target_.get(); }
    void setTarget(ASObject* target);
    // Targets the object that owns this environment. The owner holds the environment, so the
    // environment keeps it without a count, whenever it is the target.
    void setOwner(ASObject* owner);
    // The object a path or value names from the target; null without one.
    ASObject* findTarget(const ASValue& value) const;
    // SetTarget: the empty string goes back to `start`; a path naming a display object moves there.
    void setTargetByValue(const ASValue& value, Character* start);
    ASValue& pendingException() { return pendingException_; }
    // loadMovie and unloadMovie: the display object the target value names is replaced by the movie or
    // image at the URL, or removed for the empty URL. What now stands in its place, or null.
    Character* loadFile(const char* url, const ASValue& target);

    // The collector: marks the target and the objects of the locals, the stack and the registers;
    // clearRefs leaves undefined where such an object was not reached.
    void thisAlive();
    void clearRefs(int32_t stamp);
    Player* getPlayer() const { return player_.get(); }

private:
    array<ASValue> stack_;
    alignas(ASValue) unsigned char inlineStore_[kInlineValues * sizeof(ASValue)];
    ASValue globalRegisters_[kGlobalRegisters];
    array<ASValue> localRegisters_;
    int registerFileSize_ = 0;
    weak_ptr<ASObject> target_;
    smart_ptr<ASObject> heldTarget_; // the target, unless it is the owner
    weak_ptr<ASObject> owner_;
    ASValue pendingException_;
    array<FrameSlot> localFrames_;
    weak_ptr<Player> player_;
};

} // namespace plume
