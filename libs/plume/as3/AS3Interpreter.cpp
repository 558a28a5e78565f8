// AS3Function, part: the interpreter's loop. Every operand is checked: a pool, local, scope or slot
// index past what it names, a stack that runs dry or a branch past the code ends the function with a
// log line.
#include "plume/as3/AS3Interpreter.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Frame.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/AS3Opcodes.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ScriptScope.h"
#include "plume/base/Log.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"
#include "plume/script/ScriptLimits.h"

#include <cmath>

namespace plume {

namespace as3 {

namespace {

// This and the three tests after it are false when either side is NaN. That is why "not less" and
// "greater or equal" are separate opcodes: for NaN and 1, !less is true while greaterEqual is
// false.
bool less(double a, double b) {
    return a < b;
}
bool lessEqual(double a, double b) {
    return a <= b;
}
bool greater(double a, double b) {
    return a > b;
}
bool greaterEqual(double a, double b) {
    return a >= b;
}

} // namespace

// The operands are a default offset, a case count and then count + 1 case offsets of three bytes
// each. Every offset is counted from the opcode's own position, which is why start_ is used and
// not pos_.
void Interpreter::lookupswitch() {
    const int32_t base = start_;
    const int32_t fallback = s24();
    const uint32_t cases = u30();
    if (failed_) return;
    // Checked before the multiplication below, so a huge count such as 0x3FFFFFFF is turned away
    // before it can overflow.
    if (cases > uint32_t(size_)) {
        bad("a case count past the code");
        return;
    }
    const int32_t table = pos_;
    // With a count of 2 and the table at 20, the three offsets take 9 bytes and pos_ becomes 29;
    // index 1 is then read at 23.
    pos_ += int32_t(cases + 1) * 3;
    if (pos_ > size_) {
        bad("cases past the code");
        return;
    }
    if (!need(1)) return;
    const int32_t index = toInt32(pop().toNumber());
    int32_t offset = fallback;
    // An index equal to the count is still valid, as the table holds one offset more than the
    // count says. A negative or larger index keeps the default.
    if (index >= 0 && uint32_t(index) <= cases) {
        pos_ = table + index * 3;
        offset = s24();
    }
    // Added in 64 bits, so the sum cannot wrap before jumpTo receives it.
    jumpTo(int64_t(base) + offset);
}

// Returns true when a handler in this function takes the value, and execution goes on at its
// target with the value on the stack. Otherwise the value is left pending in the frame's
// environment for the caller and the function ends. Unless keepStack is set, value must not refer
// to an entry of stack_, which is emptied before the push.
bool Interpreter::throwValue(const ASValue& value, int position, bool keepStack) {
    if (except_info* handler = fn_->findHandler(value, position)) {
        if (!keepStack) stack_.resize(0);
        // The scopes are emptied even when the value stack is kept, so a handler's code has to
        // push again the scopes it needs.
        scopes_.resize(0);
        push(value);
        jumpTo(handler->target);
        return true;
    }
    f_.env->pendingException() = value;
    finish();
    return false;
}

void Interpreter::run() {
    Player* movie = abc_->getPlayer();
    const ScriptRunScope scope(movie ? &movie->scriptLimits() : nullptr);
    // When the scope does not let the script run, the function returns with the frame's result
    // untouched.
    if (!scope.runs()) return;
    // The time check is made before every opcode, so an endless loop in the script is still
    // stopped.
    while (pos_ < runTo_ && scriptInTime()) {
        // Remembers where the opcode begins, since pos_ moves on as the operands are read.
        start_ = pos_;
        op_ = code_[pos_++];
        switch (op_) {
        case OP_NOP:
        case OP_LABEL:
        // Values on the stack are ASValue and can already hold any type, so there is nothing to
        // convert.
        case OP_COERCE_A:
            break;
        case OP_DEBUG:
            // The operands are read only to bring pos_ to the next opcode; skipping one would make
            // its bytes run as code.
            u8();
            u30();
            u8();
            u30();
            break;
        case OP_DEBUGLINE:
        case OP_DEBUGFILE:
            u30();
            break;
        case OP_IFNLT:
            // need is tested first, so compare does not touch a stack that is too short; the
            // condition is then false.
            branchIf(need(2) && !compare(less));
            break;
        case OP_IFNLE:
            branchIf(need(2) && !compare(lessEqual));
            break;
        case OP_IFNGT:
            branchIf(need(2) && !compare(greater));
            break;
        case OP_IFNGE:
            branchIf(need(2) && !compare(greaterEqual));
            break;
        case OP_IFLT:
            branchIf(need(2) && compare(less));
            break;
        case OP_IFLE:
            branchIf(need(2) && compare(lessEqual));
            break;
        case OP_IFGT:
            branchIf(need(2) && compare(greater));
            break;
        case OP_IFGE:
            branchIf(need(2) && compare(greaterEqual));
            break;
        case OP_JUMP:
            branchIf(true);
            break;
        case OP_IFTRUE:
            branchIf(need(1) && pop().toBool());
            break;
        case OP_IFFALSE:
            branchIf(need(1) && !pop().toBool());
            break;
        case OP_IFEQ:
        case OP_IFSTRICTEQ:
        case OP_IFNE:
        case OP_IFSTRICTNE: {
            if (!need(2)) break;
            // The right operand was pushed last, so it comes off first.
            const ASValue b = pop();
            const ASValue a = pop();
            const bool equal = a == b;
            branchIf((op_ == OP_IFEQ || op_ == OP_IFSTRICTEQ) ? equal : !equal);
            break;
        }
        case OP_LOOKUPSWITCH:
            lookupswitch();
            break;
        case OP_RETURNVOID:
            // The frame must carry a place for the result, as it is written here directly.
            f_.result->setUndefined();
            finish();
            break;
        case OP_RETURNVALUE:
            if (!need(1)) break;
            *f_.result = pop();
            finish();
            break;
        case OP_THROW:
            // pos_ has already passed the opcode, so a throw at 12 is looked up as position 13.
            if (need(1)) throwValue(pop(), pos_, false);
            break;
        case OP_POP:
            if (need(1)) stack_.pop_back();
            break;
        case OP_DUP:
            // The value is copied before the push, because growing the stack may move the entry
            // that top() refers to.
            if (need(1)) push(ASValue(top()));
            break;
        case OP_SWAP:
            if (need(2)) {
                ASValue a = pop();
                ASValue b = pop();
                // a was on top, and pushing it first puts it beneath b.
                push(a);
                push(b);
            }
            break;
        case OP_PUSHNULL:
            push(ASValue(static_cast<ASObject*>(nullptr)));
            break;
        case OP_PUSHUNDEFINED:
            push(ASValue());
            break;
        case OP_PUSHTRUE:
            push(ASValue(true));
            break;
        case OP_PUSHFALSE:
            push(ASValue(false));
            break;
        case OP_PUSHNAN:
            push(ASValue(std::nan("")));
            break;
        case OP_PUSHBYTE:
            // The cast makes the byte signed: 0xFF is pushed as -1.
            pushNumber(int8_t(u8()));
            break;
        case OP_PUSHSHORT:
            pushNumber(double(u30()));
            break;
        case OP_PUSHINT: {
            // index() reads the operand and checks it against the pool size; after a failure i
            // must not be used, hence the test of failed_ before each access.
            const int i = index(abc_->ints.size(), "an int past the pool");
            if (!failed_) pushNumber(abc_->ints[i]);
            break;
        }
        case OP_PUSHDOUBLE: {
            const int i = index(abc_->doubles.size(), "a double past the pool");
            if (!failed_) pushNumber(abc_->doubles[i]);
            break;
        }
        case OP_PUSHSTRING: {
            const int i = index(abc_->strings.size(), "a string past the pool");
            if (!failed_) push(ASValue(abc_->strings[i]));
            break;
        }
        case OP_KILL: {
            const int i = index(f_.localCount, "a local past the frame");
            if (!failed_) local(i).setUndefined();
            break;
        }
        case OP_GETLOCAL: {
            const int i = index(f_.localCount, "a local past the frame");
            if (!failed_) pushCopy(local(i));
            break;
        }
        case OP_SETLOCAL: {
            const int i = index(f_.localCount, "a local past the frame");
            // The stack is checked before the pop, so on an empty stack the local keeps its value.
            if (!failed_ && need(1)) local(i) = pop();
            break;
        }
        case OP_INCLOCAL_I: {
            const int i = index(f_.localCount, "a local past the frame");
            if (!failed_) local(i).setNumber(local(i).toNumber() + 1);
            break;
        }
        case OP_GETLOCAL_0:
        case OP_GETLOCAL_1:
        case OP_GETLOCAL_2:
        case OP_GETLOCAL_3:
            // The left test lets a valid index through without calling bad(). For an index past
            // the frame bad() ends the function, and its result must be false for the access to be
            // skipped.
            if (op_ - OP_GETLOCAL_0 < f_.localCount || bad("a local past the frame"))
                pushCopy(local(op_ - OP_GETLOCAL_0));
            break;
        case OP_SETLOCAL_0:
        case OP_SETLOCAL_1:
        case OP_SETLOCAL_2:
        case OP_SETLOCAL_3:
            if ((op_ - OP_SETLOCAL_0 < f_.localCount || bad("a local past the frame")) && need(1))
                local(op_ - OP_SETLOCAL_0) = pop();
            break;
        case OP_PUSHSCOPE:
            if (need(1)) scopes_.push_back(pop().toObject());
            break;
        case OP_POPSCOPE:
            if (!scopes_.empty() || bad("no scope to pop")) scopes_.pop_back();
            break;
        case OP_GETGLOBALSCOPE:
            // The bottom entry of the scope stack serves as the global scope.
            if (!scopes_.empty() || bad("no global scope")) push(ASValue(scopes_[0].get()));
            break;
        case OP_GETSCOPEOBJECT: {
            const int i = u8();
            if (!failed_ && (i < scopes_.size() || bad("a scope past the stack")))
                push(ASValue(scopes_[i].get()));
            break;
        }
        case OP_NEGATE:
            if (need(1)) top().setNumber(-top().toNumber());
            break;
        case OP_INCREMENT:
        case OP_INCREMENT_I:
            if (need(1)) top().setNumber(top().toNumber() + 1);
            break;
        case OP_DECREMENT:
        case OP_DECREMENT_I:
            if (need(1)) top().setNumber(top().toNumber() - 1);
            break;
        case OP_NOT:
            if (need(1)) top().setBool(!top().toBool());
            break;
        case OP_BITNOT:
            // Works on the 32-bit integer, so 5 becomes -6 and a fraction is dropped first.
            if (need(1)) top().setNumber(~toInt32(top().toNumber()));
            break;
        case OP_ADD: {
            if (!need(2)) break;
            const ASValue b = pop();
            const ASValue a = pop();
            // One string operand is enough to join the two as text: "1" and 2 give "12", while
            // true and true give the number 2.
            if (a.isString() || b.isString()) {
                String left, right;
                String joined = a.toString(left);
                joined += b.toString(right);
                push(ASValue(joined));
            } else {
                push(ASValue(a.toNumber() + b.toNumber()));
            }
            break;
        }
        case OP_SUBTRACT:
        case OP_MULTIPLY:
        case OP_DIVIDE:
        case OP_MODULO:
        case OP_LSHIFT:
        case OP_RSHIFT:
        case OP_BITAND: {
            if (!need(2)) break;
            // b is the right operand and comes off first; the order matters for every operator
            // here except multiply and bitand.
            const double b = pop().toNumber();
            const double a = pop().toNumber();
            double r = 0;
            switch (op_) {
            case OP_SUBTRACT:
                r = a - b;
                break;
            case OP_MULTIPLY:
                r = a * b;
                break;
            case OP_DIVIDE:
                // Division is done on doubles, so a zero divisor gives an infinity or NaN and does
                // not trap.
                r = a / b;
                break;
            case OP_MODULO:
                // The remainder takes the sign of the dividend: -7 and 3 give -1. A zero divisor
                // is answered with 0 before fmod, which would return NaN.
                r = b == 0 ? 0 : std::fmod(a, b);
                break;
            case OP_LSHIFT:
                // Shifted as unsigned and then made signed again, so bits may move into the sign:
                // 1 shifted by 31 gives -2147483648. Only the low five bits of the count are used,
                // and 33 shifts by 1.
                r = int32_t(uint32_t(toInt32(a)) << (toInt32(b) & 31));
                break;
            case OP_RSHIFT:
                // The shifted value is signed, so -8 shifted by 1 gives -4.
                r = toInt32(a) >> (toInt32(b) & 31);
                break;
            // Stands for OP_BITAND, the one opcode of the outer case list without a case of its
            // own here.
            default:
                r = toInt32(a) & toInt32(b);
                break;
            }
            push(ASValue(r));
            break;
        }
        case OP_EQUALS: {
            if (!need(2)) break;
            const ASValue b = pop();
            const ASValue a = pop();
            push(ASValue(a == b));
            break;
        }
        case OP_LESSTHAN:
            if (need(2)) push(ASValue(compare(less)));
            break;
        case OP_LESSEQUALS:
            if (need(2)) push(ASValue(compare(lessEqual)));
            break;
        case OP_GREATERTHAN:
            if (need(2)) push(ASValue(compare(greater)));
            break;
        case OP_GREATEREQUALS:
            if (need(2)) push(ASValue(compare(greaterEqual)));
            break;
        case OP_CONVERT_I:
            if (need(1)) top().setNumber(toInt32(top().toNumber()));
            break;
        case OP_CONVERT_U:
            // Goes through the signed integer first, so -1 becomes 4294967295.
            if (need(1)) top().setNumber(uint32_t(toInt32(top().toNumber())));
            break;
        case OP_CONVERT_D:
            if (need(1)) top().setNumber(top().toNumber());
            break;
        case OP_CONVERT_B:
            if (need(1)) top().setBool(top().toBool());
            break;
        case OP_COERCE_S:
            if (need(1)) {
                String buffer;
                // Kept as a separate String, because the next line overwrites the value that the
                // text was taken from.
                const String text = top().toString(buffer);
                top().setString(text);
            }
            break;
        default:
            // Asked only after the cases above. An opcode of neither kind ends the run, since
            // without its operand length the next opcode cannot be located.
            if (isObjectOpcode(op_)) {
                objectOpcode();
                break;
            }
            logMsg("TODO opcode 0x%02X\n", unsigned(op_));
            return;
        }
    }
}

} // namespace as3

void AS3Function::execute(AS3Frame& frame) {
    // The function holds its block weakly. Once the block has gone, the body does not run and the
    // result stays as the caller left it.
    if (!frame.function->getAbc()) return;
    as3::Interpreter(frame).run();
}

} // namespace plume
