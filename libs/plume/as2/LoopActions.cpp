// The actions the interpreter loop handles itself: control flow, constants, pushes, registers, with
// blocks and function definitions.
#include "plume/as2/ActionRunner.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/script/ASScriptFunction.h"
#include "plume/script/ClassIds.h"
#include "plume/script/PermanentStringCache.h"

#include <cstring>

namespace plume {

namespace {

// The type byte in front of each value of a push record. Types 0 to 9 are those of the SWF format;
// 10 exists only in memory, after pushLiteral has rewritten a record.
enum PushType : uint8_t {
    PUSH_STRING = 0,
    PUSH_FLOAT = 1,
    PUSH_NULL = 2,
    PUSH_UNDEFINED = 3,
    PUSH_REGISTER = 4,
    PUSH_BOOLEAN = 5,
    PUSH_DOUBLE = 6,
    PUSH_INTEGER = 7,
    PUSH_CONSTANT8 = 8,
    PUSH_CONSTANT16 = 9,
    PUSH_LITERAL = 10, // a string literal rewritten in place: its index, then the rest of its bytes
};

// The highest index is then 65535, the most that the two bytes written by pushLiteral can hold.
constexpr int kMaxLiterals = 0x10000;

// Little-endian reads inside [p, end); false when the bytes are not there.
bool readU16(const uint8_t* p, const uint8_t* end, uint32_t* out) {
    if (end - p < 2) return false;
    *out = p[0] | (p[1] << 8);
    return true;
}

bool readU32(const uint8_t* p, const uint8_t* end, uint32_t* out) {
    if (end - p < 4) return false;
    *out = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
    return true;
}

// The zero-terminated text at p, cut at `end`; `used` counts its bytes and the terminator if there.
String readText(const uint8_t* p, const uint8_t* end, int* used) {
    // For "ab" with its terminator the length is 2 and `used` is 3; cut off by `end`, both are 2.
    // pushLiteral tells the two cases apart by that difference.
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(p, 0, size_t(end - p)));
    const int length = int((stop ? stop : end) - p);
    *used = length + (stop ? 1 : 0);
    return String(reinterpret_cast<const char*>(p), length);
}

// The texts pushed all come from the interning caches.
void pushString(ActionRunner& run, const String* text) {
    run.env()->pushPermanent(text);
}

// Type 0: interned, and a non-empty text rewritten to type 10 with its index in the literal table.
void pushLiteral(ActionRunner& run, uint8_t* p, const uint8_t* end, const uint8_t** next) {
    int used = 0;
    const String text = readText(p + 1, end, &used);
    *next = p + 1 + used;
    const String* permanent = run.intern(text);
    pushString(run, permanent);
    array<const String*>& literals = run.buffer().getCode()->literals();
    // The index takes the text's first byte and the next one: a text cut by the record's end stays.
    const bool terminated = used == text.length() + 1;
    // An empty text also stays as it is: its terminator is the only byte after the type, so a
    // two-byte index would overwrite the type of the next value.
    if (text.length() == 0 || !terminated || literals.size() >= kMaxLiterals) return;
    const uint32_t index = uint32_t(literals.size());
    literals.push_back(permanent);
    // The record keeps its size, so code positions and branch offsets still hold. At index 258,
    // the bytes 0 'c' 'a' 't' 0 become 10 2 1 't' 0, and later runs take the text from the table
    // without interning it again.
    p[0] = PUSH_LITERAL;
    p[1] = uint8_t(index & 0xFF);
    p[2] = uint8_t(index >> 8);
}

// A register out of range still pushes undefined, so that the actions after it find the number of
// values they expect. It is logged only outside DefineFunction2 code.
void pushRegister(ActionRunner& run, int number) {
    if (ASValue* slot = run.registerAt(number)) {
        run.push(*slot);
        return;
    }
    if (!run.isFunction2()) logError("push register[%d] -- register out of bounds!\n", number);
    run.push(ASValue());
}

void pushConstant(ActionRunner& run, uint32_t index) {
    array<const String*>& dictionary = run.buffer().getCode()->dictionary();
    if (index >= uint32_t(dictionary.size())) {
        logError("error: dict_lookup(%d) is out of bounds!\n", int(index));
        run.push(ASValue(0));
        return;
    }
    pushString(run, dictionary[int(index)]);
}

// One typed value at p; false when its bytes run past the record.
bool pushOne(ActionRunner& run, uint8_t* p, const uint8_t* end, const uint8_t** next) {
    const uint8_t* q = p + 1;
    uint32_t word = 0, low = 0;
    switch (p[0]) {
    case PUSH_STRING:
        pushLiteral(run, p, end, next);
        return true;
    case PUSH_FLOAT: {
        if (!readU32(q, end, &word)) return false;
        float value;
        std::memcpy(&value, &word, sizeof value);
        run.push(ASValue(value));
        *next = q + 4;
        return true;
    }
    case PUSH_NULL:
        run.push(ASValue(static_cast<ASObject*>(nullptr)));
        break;
    case PUSH_UNDEFINED:
        run.push(ASValue());
        break;
    // These three share a bounds check because each has a single operand byte.
    case PUSH_REGISTER:
    case PUSH_BOOLEAN:
    case PUSH_CONSTANT8:
        if (q >= end) return false;
        if (p[0] == PUSH_REGISTER)
            pushRegister(run, *q);
        else if (p[0] == PUSH_BOOLEAN)
            run.push(ASValue(*q != 0));
        else
            pushConstant(run, *q);
        *next = q + 1;
        return true;
    case PUSH_DOUBLE: {
        // For 1.0, whose bits are 0x3FF0000000000000, the record holds the word 0x3FF00000 and
        // then 0, each word little-endian.
        if (!readU32(q, end, &word) || !readU32(q + 4, end, &low)) return false;
        const uint64_t bits = (uint64_t(word) << 32) | low; // the high word comes first
        double value;
        std::memcpy(&value, &bits, sizeof value);
        run.push(ASValue(value));
        *next = q + 8;
        return true;
    }
    case PUSH_INTEGER:
        if (!readU32(q, end, &word)) return false;
        // The cast to a signed type comes first, so 0xFFFFFFFF pushes -1 and not 4294967295.
        run.push(ASValue(double(int32_t(word))));
        *next = q + 4;
        return true;
    case PUSH_CONSTANT16:
        if (!readU16(q, end, &word)) return false;
        pushConstant(run, word);
        *next = q + 2;
        return true;
    case PUSH_LITERAL: {
        if (!readU16(q, end, &word)) return false;
        const array<const String*>& literals = run.buffer().getCode()->literals();
        const String* text = word < uint32_t(literals.size()) ? literals[int(word)] : nullptr;
        if (text)
            pushString(run, text);
        else
            run.push(ASValue());
        // Skips what is left of the original text as well as the index: "cat" takes 4 bytes, its
        // three letters and the terminator. Without a text in the table only the index is skipped,
        // and the step never passes the record's end.
        const int rest = (text ? text->length() + 1 : 2);
        *next = q + (rest < end - q ? rest : end - q);
        return true;
    }
    // An unknown type pushes nothing and moves on by its own byte, so the loop in push still
    // advances.
    default:
        break;
    }
    *next = q;
    return true;
}

void push(ActionRunner& run) {
    // Takes the code's own writable bytes, since pushLiteral rewrites them in place. The 3 steps
    // over the action code and its two length bytes.
    uint8_t* p = run.buffer().getCode()->data() + run.pc() + 3;
    const uint8_t* end = p + run.operandLength();
    while (p < end) {
        const uint8_t* next = p;
        // A value cut off by the record's end stops the action, but the values pushed before it
        // stay on the stack.
        if (!pushOne(run, p, end, &next)) return;
        p = const_cast<uint8_t*>(next);
    }
}

void constantPool(ActionRunner& run) {
    run.buffer().process_decl_dict(run.pc(), run.nextPc(), run.player());
}

// The value is copied and stays on top of the stack; code that no longer needs it must pop it
// itself.
void storeRegister(ActionRunner& run) {
    if (run.operandLength() < 1) return;
    const int number = run.operands()[0];
    run.need(1);
    if (ASValue* slot = run.registerAt(number)) {
        *slot = run.at(0);
    } else if (!run.isFunction2()) {
        logError("store_register[%d] -- register out of bounds!", number);
    }
}

int16_t branchOffset(ActionRunner& run) {
    // A record too short for an offset leaves this 0, so the branch simply goes on to the next
    // action. The result is signed: 0xFFFB means 5 bytes back.
    uint32_t word = 0;
    readU16(run.operands(), run.operands() + run.operandLength(), &word);
    return int16_t(word);
}

// A branch that leaves the section ends it with a message.
void branch(ActionRunner& run, int16_t offset) {
    // Offsets count from the action after the branch: with that at 100, an offset of -20 leads to
    // 80. The section's end is itself a valid target and finishes the section.
    const int32_t target = run.nextPc() + offset;
    if (target < run.sectionStart() || target > run.sectionEnd()) {
        logError("branch to offset %d -- this section only runs to %d\n", target, run.sectionEnd());
        run.setNextPc(run.sectionEnd());
        return;
    }
    run.setNextPc(target);
}

void jump(ActionRunner& run) {
    branch(run, branchOffset(run));
}

void branchIf(ActionRunner& run) {
    run.need(1);
    // The condition is read before it is dropped, and it is dropped whether or not the branch is
    // taken, so both paths continue with the same stack.
    const bool taken = run.at(0).toBool();
    run.drop(1);
    if (taken) branch(run, branchOffset(run));
}

void returnAction(ActionRunner& run) {
    run.need(1);
    // The value is copied out before the drop. A run without a place for a result still pops it,
    // and moving to the section's end stops the run.
    if (run.result()) *run.result() = run.at(0);
    run.drop(1);
    run.setNextPc(run.sectionEnd());
}

void with(ActionRunner& run) {
    uint32_t size = 0;
    readU16(run.operands(), run.operands() + run.operandLength(), &size);
    run.need(1);
    WithStack& stack = run.withStack();
    // At the depth limit no entry is added, yet the object is still popped and the block's code
    // still runs, with the scope it had before.
    if (stack.size() < ActionRunner::kMaxWithDepth) {
        WithStackEntry entry;
        entry.object = run.at(0).toObject();
        entry.blockEnd = run.nextPc() + int32_t(size);
        stack.push_back(entry);
    }
    run.drop(1);
}

// DefineFunction and DefineFunction2.
void defineFunction(ActionRunner& run, bool second) {
    // The record holds the name, the parameter count, for DefineFunction2 a register count and
    // flags, then the parameters and the code size. The function's body follows the record and is
    // not part of its operands.
    const uint8_t* p = run.operands();
    const uint8_t* end = p + run.operandLength();
    int used = 0;
    const String name = readText(p, end, &used);
    p += used;
    uint32_t count = 0, flags = 0, codeSize = 0;
    if (!readU16(p, end, &count)) return;
    p += 2;
    uint8_t registers = 0;
    if (second) {
        // One byte for the register count and two for the flags, hence the step of 3 below.
        if (p >= end || !readU16(p + 1, end, &flags)) return;
        registers = p[0];
        p += 3;
    }
    array<ASScriptFunction::arg_spec> params;
    for (uint32_t i = 0; i < count && p < end; ++i) {
        ASScriptFunction::arg_spec spec;
        // In DefineFunction2 a register number precedes each parameter's name.
        if (second) spec.reg = *p++;
        spec.name = readText(p, end, &used);
        p += used;
        params.push_back(spec);
    }
    if (!readU16(p, end, &codeSize)) return;
    const int32_t start = run.nextPc();
    // The body is skipped before anything else is decided, so the early return below can't let it
    // run as part of the surrounding code.
    run.setNextPc(start + int32_t(codeSize));

    Character* target = run.env()->getTarget();
    ASObject* owner = run.env()->getTargetObject();
    if (name.length() > 0 && owner) {
        ASValue existing;
        if (owner->getNamedMember(name, &existing) && existing.toObject() &&
            existing.toObject()->is(CLASS_SCRIPT_FUNCTION)) {
            ASScriptFunction* known = static_cast<ASScriptFunction*>(existing.toObject());
            // The same code and start mean this very definition has run before, as in a frame that
            // loops. The existing function is kept, along with any members a script has put on it.
            if (known->getCode().getCode() == run.buffer().getCode() && known->getStart() == start) return;
        }
    }
    ASScriptFunction* function = new ASScriptFunction(run.player(), run.buffer(), start, run.with());
    function->setTarget(target);
    if (second) function->setFunction2(registers, uint16_t(flags));
    for (const ASScriptFunction::arg_spec& spec : params)
        function->add_arg(second ? spec.reg : 0, spec.name);
    function->setLength(int32_t(codeSize));
    const ASValue value(static_cast<ASObject*>(function));
    // A function without a name is an expression and goes on the stack. A named one becomes a
    // member of the target object and pushes nothing.
    if (name.length() == 0)
        run.push(value);
    else if (owner)
        owner->setNamedMember(name, value);
}

void logTodo(ActionRunner& run) {
    logError("todo opcode: %02X\n", run.buffer().data()[run.pc()]);
}

} // namespace

// Fills the dictionary that pushConstant reads. It belongs to the shared code block, not to this
// buffer object, so whatever runs on the same code sees the pool processed last.
void ActionBuffer::process_decl_dict(int32_t start, int32_t stop, Player* player) {
    counted_buffer* code = getCode();
    // A pool met again, for instance inside a loop, is not parsed twice unless another pool has
    // replaced it meanwhile.
    if (code->dictionaryAt() == start) return;
    // Each pool gives the strings of the code after it.
    code->dictionaryAt() = start;
    array<const String*>& dictionary = code->dictionary();
    dictionary.resize(0);
    const uint8_t* bytes = code->data();
    const int32_t end = stop < size() ? stop : size();
    const int32_t first = start + 3;
    // A record without room for the count leaves the dictionary empty, since it was cleared above.
    if (first + 2 > end) return;
    const int count = bytes[first] | (bytes[first + 1] << 8);
    PermanentStringCache& strings = player ? player->getStrings() : processStrings();
    int32_t p = first + 2;
    bool exceeded = false;
    // The dictionary always gets `count` entries, so the indexes in the code keep their meaning.
    // Once a text has no terminator inside the record, it and the rest become "<invalid>", with
    // one message: a count of 3 and one whole text give that text and two placeholders.
    for (int i = 0; i < count; ++i) {
        const uint8_t* text = bytes + p;
        const void* terminator = exceeded || p >= end ? nullptr : std::memchr(text, 0, size_t(end - p));
        if (!terminator) {
            if (!exceeded) logError("error: action buffer dict length exceeded\n");
            exceeded = true;
            dictionary.push_back(strings.get(String("<invalid>")));
            continue;
        }
        const int length = int(static_cast<const uint8_t*>(terminator) - text);
        dictionary.push_back(strings.get(String(reinterpret_cast<const char*>(text), length)));
        p += length + 1;
    }
}

// Fills the table slots by SWF action code. The two function definitions share one handler and
// differ only in the flag passed to it.
void addLoopActions(ActionTable& table) {
    table.handlers[0x88] = constantPool;
    table.handlers[0x96] = push;
    table.handlers[0x87] = storeRegister;
    table.handlers[0x99] = jump;
    table.handlers[0x9D] = branchIf;
    table.handlers[0x3E] = returnAction;
    table.handlers[0x94] = with;
    table.handlers[0x9B] = [](ActionRunner& run) { defineFunction(run, false); };
    table.handlers[0x8E] = [](ActionRunner& run) { defineFunction(run, true); };
    for (uint8_t code : {0x08, 0x2A, 0x2C, 0x31, 0x35, 0x37, 0x45})
        table.handlers[code] = logTodo;
}

} // namespace plume
