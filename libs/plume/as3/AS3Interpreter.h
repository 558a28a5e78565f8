#pragma once
// The interpreter of one execution; its object opcodes are in AS3ObjectOpcodes.cpp.
#include "plume/as3/AS3Frame.h"
#include "plume/as3/AS3Function.h"
#include "plume/base/Log.h"

#include <utility>

namespace plume {
namespace as3 {

constexpr int kMaxU30Bytes = 5;

class Interpreter {
public:
    explicit Interpreter(AS3Frame& frame)
        : f_(frame), fn_(frame.function), abc_(frame.function->getAbc()), code_(fn_->code.data()),
          size_(fn_->code.size()), stack_(*frame.stack), scopes_(*frame.scopes) {}

    void run();

private:
    // Ends the function on a damaged instruction.
    bool bad(const char* why) {
        logError("bad instruction 0x%02X at %d in method %d: %s\n", unsigned(op_), start_, fn_->index, why);
        failed_ = true;
        runTo_ = 0;
        return false;
    }
    uint8_t u8() {
        if (pos_ >= size_) return bad("operand past the code"), 0;
        return code_[pos_++];
    }
    uint32_t u30() {
        if (!failed_ && size_ - pos_ >= kMaxU30Bytes) {
            uint32_t value = 0;
            for (int i = 0; i < kMaxU30Bytes; ++i) {
                const uint8_t byte = code_[pos_++];
                value |= uint32_t(byte & 0x7F) << (7 * i);
                if (!(byte & 0x80)) break;
            }
            return value;
        }
        uint32_t value = 0;
        for (int i = 0; i < kMaxU30Bytes && !failed_; ++i) {
            const uint8_t byte = u8();
            value |= uint32_t(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80)) break;
        }
        return value;
    }
    int32_t s24() {
        const uint32_t b0 = u8(), b1 = u8(), b2 = u8();
        return int32_t((b0 | (b1 << 8) | (b2 << 16)) << 8) >> 8;
    }
    int index(int limit, const char* why) {
        const uint32_t value = u30();
        if (!failed_ && value >= uint32_t(limit)) bad(why);
        return failed_ ? 0 : int(value);
    }
    int multinameOperand() { return index(abc_->multinameCount(), "a multiname past the pool"); }
    // Counts are taken wide: an operand's count may pass what an int holds.
    bool need(int64_t count) { return (count >= 0 && stack_.size() >= count) || bad("the stack runs dry"); }
    ASValue pop() {
        ASValue value(std::move(stack_.back()));
        stack_.pop_back();
        return value;
    }
    ASValue& top() { return stack_.back(); }
    void push(const ASValue& value) { stack_.push_back(value); }
    // Built in its place on the stack: for a value that does not lie on the stack.
    void pushCopy(const ASValue& value) { stack_.emplace_back() = value; }
    void pushNumber(double value) { stack_.emplace_back().setNumber(value); }
    void push(ASValue&& value) { stack_.push_back(std::move(value)); }
    void jumpTo(int64_t target) {
        if (target < 0 || target > size_) {
            bad("a branch past the code");
            return;
        }
        pos_ = int32_t(target);
    }
    void branchIf(bool taken) {
        const int32_t offset = s24();
        if (!failed_ && taken) jumpTo(int64_t(pos_) + offset);
    }
    // The two top operands, the top converted first, and both dropped.
    template <class Test> bool compare(Test test) {
        const double b = stack_[stack_.size() - 1].toNumber();
        const double a = stack_[stack_.size() - 2].toNumber();
        stack_.pop_back();
        stack_.pop_back();
        return test(a, b);
    }
    void finish() { runTo_ = 0; }
    void lookupswitch();
    // The handler's target, or the pending exception and the end of the function.
    bool throwValue(const ASValue& value, int position, bool keepStack);
    void objectOpcode();
    // A call opcode's operands, its receiver taken off the stack (the arguments stay there) and the
    // property it names: the value the long way read, or the member its site gave, which stays valid
    // until code runs.
    struct PropertyCall {
        int multiname = 0;
        int count = 0;
        ASValue receiver;
        ASValue read;
        const ASValue* function = &read;
    };
    bool readPropertyCall(PropertyCall* call);
    // A property through its multiname's site: a plain object's own member that is no property (nor,
    // when methods are bound, a method to bind), valid until code runs; null when the long way decides.
    const ASValue* cachedProperty(const ASValue& receiver, int multinameIndex, bool bind);
    void call(uint8_t op);
    // Runs a byte-code method over the arguments where they lie on this stack, with this frame's
    // environment (which has nothing pending) taking what it throws; `thrown` receives that.
    void callInPlace(AS3Function* callee, const PropertyCall& c, const char* name, ASValue* result,
                     ASValue* thrown);
    void construct();
    void constructProp();
    void superOpcode(uint8_t op);
    void iterate(uint8_t op);
    void popArguments(int count, ASEnvironment& env, ASValue* receiver);
    // The `count` values on top go to `env`, the last first, and the receiver's place below them goes.
    void moveArguments(int count, ASEnvironment& env);
    ASValue& local(int i) { return f_.locals[i]; }

    AS3Frame& f_;
    AS3Function* fn_;
    abc_def* abc_;
    const uint8_t* code_;
    int32_t size_;
    array<ASValue>& stack_;
    array<smart_ptr<ASObject>>& scopes_;
    int32_t pos_ = 0;
    // The loop runs while the position is below this: the code's end, 0 once the function returned,
    // threw out or failed.
    int32_t runTo_ = size_;
    int32_t start_ = 0;
    uint8_t op_ = 0;
    bool failed_ = false;
};

} // namespace as3
} // namespace plume
