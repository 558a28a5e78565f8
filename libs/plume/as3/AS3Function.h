#pragma once

#include "plume/as3/AbcDef.h"
#include "plume/base/MemBuffer.h"
#include "plume/script/ASFunction.h"

namespace plume {

class ASClass;
class ASEnvironment;
struct AS3Frame;

// One method of an ABC block: its record, its body and the interpreter that runs it. Class ids 8, 5, 0.
class AS3Function : public ASFunction {
public:
    // Inline room of a call's locals (this, eight arguments and one more), value stack and scope stack.
    static constexpr int kInlineLocals = 10;
    static constexpr int kInlineStack = 8;
    static constexpr int kInlineScopes = 16;
    static constexpr uint8_t kHasOptional = 0x08;
    static constexpr uint8_t kHasParamNames = 0x80;

    AS3Function(abc_def* abc, int index, Player* player);
    ~AS3Function() override;

    bool is(int classId) const override;
    bool getMemberByName(const String& name, ASValue* out) override;
    void operator()(const FunctionCall& call) override;
    // The same call with its locals laid over the caller's `stack` from `base` on, where this' place
    // and then the `call.nargs` arguments in order lie: the arguments are not copied, and the stack
    // grows to hold every local. For a function without a native in its place, which the caller holds;
    // the caller drops the values from `base` on after.
    void callOnStack(const FunctionCall& call, array<ASValue>& stack, int base);

    // Runs the body over a prepared frame until it returns.
    static void execute(AS3Frame& frame);
    // The handler of a value thrown at `position`, or null.
    except_info* findHandler(const ASValue& value, int position);
    static bool isInstanceOf(const ASValue& value, ASClass* klass);

    abc_def* getAbc() const { return abc.get(); }
    ASFunction* getSuperMethod() const { return superMethod.get(); }
    void setSuperMethod(ASFunction* method) { superMethod = method; }
    bool hasBody() const { return hasBody_; }
    void setHasBody() { hasBody_ = true; }

    weak_ptr<abc_def> abc;
    weak_ptr<ASFunction> superMethod;
    int32_t returnType = 0;
    array<int32_t> paramTypes;
    array<int32_t> paramNames;
    int32_t name = 0;
    uint8_t flags = 0;
    array<option_detail> options;
    int32_t index = 0;
    int32_t maxStack = 0, localCount = 0, initScopeDepth = 0, maxScopeDepth = 0;
    MemBuffer code;
    array<smart_ptr<except_info>> exceptions;
    array<smart_ptr<traits_info>> bodyTraits;
    ASValue nativeOverride;
    // The slot count an activation object of this body gets: its traits' largest slot id + 1.
    int32_t activationSlots = 0;

private:
    // The call over locals of its own.
    void run(const FunctionCall& call);
    // Runs the body over `count` locals laid out for the call; parameters it left out take their
    // default values.
    void runOver(const FunctionCall& call, ASValue* locals, int count);

    bool hasBody_ = false;
};

// A method bound to the object it was read from. Class ids 9, 5, 0.
class AS3FunctionBinding : public ASFunction {
public:
    AS3FunctionBinding(Player* player, ASFunction* function, ASObject* boundThis);

    bool is(int classId) const override;
    const char* toString() override;
    bool getMemberByName(const String& name, ASValue* out) override;
    void operator()(const FunctionCall& call) override;
    void clearRefs(int32_t stamp) override;

    ASFunction* getFunction() const { return function_.get(); }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    smart_ptr<ASFunction> function_;
    weak_ptr<ASObject> boundThis_;
};

} // namespace plume
