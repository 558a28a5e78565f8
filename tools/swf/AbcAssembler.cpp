/*
 * Assembles a text listing of ActionScript bytecode into the structures of an AbcWriter.
 * AbcAssembler::run splits the text into words and takes two passes: scan numbers the methods and
 * classes so that lines can name ones defined further down, then each line goes to the handler for
 * the open block. Code bytes gather in body_, with branches to labels left as zeros until
 * finishMethod knows where the labels lie. A bad line throws AbcFailure, which assembleAbc turns
 * into an error message.
 */
#include "swf/AbcAssembler.h"

#include "swf/AbcWriter.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace swf {

namespace {

// Operand kinds: m multiname, u u30, b u8, B signed byte, s string, i int, U uint, d double, l label,
// M method, C class, L lookupswitch, D the debug opcode's four fields.
struct Opcode {
    const char* name;
    uint8_t code;
    // One letter per operand, in the order they are written; empty means the opcode byte stands
    // alone. With "mu", callproperty takes a name and then an argument count.
    const char* operands;
};

// instruction() looks a mnemonic up here by name and writes its code and operands, so a new
// instruction needs just a row, as long as its operand letters are handled there.
const Opcode kOpcodes[] = {
    {"nop", 0x02, ""},
    {"throw", 0x03, ""},
    {"getsuper", 0x04, "m"},
    {"setsuper", 0x05, "m"},
    {"kill", 0x08, "u"},
    {"label", 0x09, ""},
    {"ifnlt", 0x0C, "l"},
    {"ifnle", 0x0D, "l"},
    {"ifngt", 0x0E, "l"},
    {"ifnge", 0x0F, "l"},
    {"jump", 0x10, "l"},
    {"iftrue", 0x11, "l"},
    {"iffalse", 0x12, "l"},
    {"ifeq", 0x13, "l"},
    {"ifne", 0x14, "l"},
    {"iflt", 0x15, "l"},
    {"ifle", 0x16, "l"},
    {"ifgt", 0x17, "l"},
    {"ifge", 0x18, "l"},
    {"ifstricteq", 0x19, "l"},
    {"ifstrictne", 0x1A, "l"},
    {"lookupswitch", 0x1B, "L"},
    {"popscope", 0x1D, ""},
    {"nextname", 0x1E, ""},
    {"hasnext", 0x1F, ""},
    {"pushnull", 0x20, ""},
    {"pushundefined", 0x21, ""},
    {"nextvalue", 0x23, ""},
    {"pushbyte", 0x24, "B"},
    {"pushshort", 0x25, "u"},
    {"pushtrue", 0x26, ""},
    {"pushfalse", 0x27, ""},
    {"pushnan", 0x28, ""},
    {"pop", 0x29, ""},
    {"dup", 0x2A, ""},
    {"swap", 0x2B, ""},
    {"pushstring", 0x2C, "s"},
    {"pushint", 0x2D, "i"},
    {"pushuint", 0x2E, "U"},
    {"pushdouble", 0x2F, "d"},
    {"pushscope", 0x30, ""},
    {"hasnext2", 0x32, "uu"},
    {"newfunction", 0x40, "M"},
    {"call", 0x41, "u"},
    {"construct", 0x42, "u"},
    {"callsuper", 0x45, "mu"},
    {"callproperty", 0x46, "mu"},
    {"returnvoid", 0x47, ""},
    {"returnvalue", 0x48, ""},
    {"constructsuper", 0x49, "u"},
    {"constructprop", 0x4A, "mu"},
    {"callproplex", 0x4C, "mu"},
    {"callsupervoid", 0x4E, "mu"},
    {"callpropvoid", 0x4F, "mu"},
    {"newobject", 0x55, "u"},
    {"newarray", 0x56, "u"},
    {"newactivation", 0x57, ""},
    {"newclass", 0x58, "C"},
    {"newcatch", 0x5A, "u"},
    {"findpropstrict", 0x5D, "m"},
    {"findproperty", 0x5E, "m"},
    {"getlex", 0x60, "m"},
    {"setproperty", 0x61, "m"},
    {"getlocal", 0x62, "u"},
    {"setlocal", 0x63, "u"},
    {"getglobalscope", 0x64, ""},
    {"getscopeobject", 0x65, "b"},
    {"getproperty", 0x66, "m"},
    {"initproperty", 0x68, "m"},
    {"deleteproperty", 0x6A, "m"},
    {"getslot", 0x6C, "u"},
    {"setslot", 0x6D, "u"},
    {"convert_s", 0x70, ""},
    {"convert_i", 0x73, ""},
    {"convert_u", 0x74, ""},
    {"convert_d", 0x75, ""},
    {"convert_b", 0x76, ""},
    {"coerce", 0x80, "m"},
    {"coerce_a", 0x82, ""},
    {"coerce_s", 0x85, ""},
    {"astypelate", 0x87, ""},
    {"negate", 0x90, ""},
    {"increment", 0x91, ""},
    {"decrement", 0x93, ""},
    {"typeof", 0x95, ""},
    {"not", 0x96, ""},
    {"bitnot", 0x97, ""},
    {"add", 0xA0, ""},
    {"subtract", 0xA1, ""},
    {"multiply", 0xA2, ""},
    {"divide", 0xA3, ""},
    {"modulo", 0xA4, ""},
    {"lshift", 0xA5, ""},
    {"rshift", 0xA6, ""},
    {"urshift", 0xA7, ""},
    {"bitand", 0xA8, ""},
    {"bitor", 0xA9, ""},
    {"bitxor", 0xAA, ""},
    {"equals", 0xAB, ""},
    {"strictequals", 0xAC, ""},
    {"lessthan", 0xAD, ""},
    {"lessequals", 0xAE, ""},
    {"greaterthan", 0xAF, ""},
    {"greaterequals", 0xB0, ""},
    {"istypelate", 0xB3, ""},
    {"increment_i", 0xC0, ""},
    {"decrement_i", 0xC1, ""},
    {"inclocal_i", 0xC2, "u"},
    {"getlocal_0", 0xD0, ""},
    {"getlocal_1", 0xD1, ""},
    {"getlocal_2", 0xD2, ""},
    {"getlocal_3", 0xD3, ""},
    {"setlocal_0", 0xD4, ""},
    {"setlocal_1", 0xD5, ""},
    {"setlocal_2", 0xD6, ""},
    {"setlocal_3", 0xD7, ""},
    {"debug", 0xEF, "D"},
    {"debugline", 0xF0, "u"},
    {"debugfile", 0xF1, "s"},
};

// An opcode byte and its three offset bytes. AVM2 counts a branch from the instruction that
// follows, so this is added to the branch's start.
constexpr int kBranchBytes = 4;
constexpr uint8_t kVkindString = 0x01, kVkindInt = 0x03, kVkindUint = 0x04, kVkindDouble = 0x06;
constexpr uint8_t kVkindFalse = 0x0A, kVkindTrue = 0x0B, kVkindNull = 0x0C;

struct AbcFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, and callers build on that: methodIndex, for one, uses its iterator right after
// the check.
void fail(const std::string& why) {
    throw AbcFailure(why);
}

// Words split at blanks; a double-quoted string (with \" and \\) is one word, quotes kept.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        bool quoted = false;
        // Blanks end a word unless a quote is open. A quote may also open in the middle of a word,
        // so string:"a b" stays one word.
        for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r')); ++i) {
            if (line[i] == '"') quoted = !quoted;
            // Inside quotes a backslash takes the next character with it, so \" does not close the
            // string. Both characters are kept for unquote to decode.
            if (quoted && line[i] == '\\' && i + 1 < line.size()) word += line[i++];
            word += line[i];
        }
        if (quoted) fail("an open string");
        out.push_back(word);
    }
    return out;
}

// Strips the quotes and decodes escapes: \n is a newline, \0 a NUL byte, and any other escaped
// character stands for itself.
std::string unquote(const std::string& word) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') fail("a string is needed: " + word);
    std::string out;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] == '\\' && i + 2 < word.size()) {
            ++i;
            out += word[i] == 'n' ? '\n' : word[i] == '0' ? '\0' : word[i];
        } else {
            out += word[i];
        }
    }
    return out;
}

// Base 0 lets strtoll read 0x10 as 16 and 010 as 8, so a decimal number must not start with a
// zero. A sign is allowed; trailing characters fail.
long long abcNumber(const std::string& word) {
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end) fail("a number is needed: " + word);
    return value;
}

// Empty text gives no parts and a trailing separator adds none: "a,b," is two parts, while "a,,b"
// is three.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// The key=value options after a line's fixed words.
std::map<std::string, std::string> options(const std::vector<std::string>& w, size_t from) {
    std::map<std::string, std::string> out;
    for (size_t i = from; i < w.size(); ++i) {
        // Only the first '=' splits, so a value may contain more of them. A word without one
        // becomes a key with an empty value, which callers detect with count(). When a key is
        // repeated, the last value holds.
        const size_t eq = w[i].find('=');
        out[w[i].substr(0, eq)] = eq == std::string::npos ? "" : w[i].substr(eq + 1);
    }
    return out;
}

class AbcAssembler {
public:
    explicit AbcAssembler(AbcWriter* abc) : abc_(abc) {}

    void run(const std::string& text);

private:
    void scan(const std::vector<std::vector<std::string>>& lines);
    void methodLine(const std::vector<std::string>& w);
    void instruction(const std::vector<std::string>& w);
    void finishMethod();
    void classLine(const std::vector<std::string>& w);
    void scriptLine(const std::vector<std::string>& w);
    void traitLine(const std::vector<std::string>& w, std::vector<AbcWriter::Trait>* traits);

    uint32_t name(const std::string& text);
    // Index 0 stands for the untyped * in ABC, so a missing type means any type.
    uint32_t typeName(const std::string& text) { return text.empty() || text == "*" ? 0 : name(text); }
    void value(const std::string& text, uint32_t* index, uint8_t* kind);
    uint32_t methodIndex(const std::string& text) const;
    uint32_t classIndex(const std::string& text) const;
    void branch(const std::string& target, uint32_t base);
    void s24(int32_t value);
    void u30(uint32_t value);

    AbcWriter* abc_;
    std::map<std::string, uint32_t> methods_;
    std::map<std::string, uint32_t> classes_;
    // The namespace that a bare "private" refers to. Class and script lines set it, as does owner=
    // on a method line; otherwise it carries over from the block before.
    std::string privateKey_;
    enum Block { NONE, METHOD, CLASS, SCRIPT } block_ = NONE;
    // The open method's code, labels and the fix-ups (offset position, base the offset counts from).
    AbcWriter::Body body_;
    // False for a method marked nobody, whose code is then not added to the writer.
    bool hasBody_ = false;
    std::map<std::string, uint32_t> labels_;
    struct Fixup {
        size_t at;
        uint32_t base;
        std::string label;
    };
    std::vector<Fixup> fixups_;
    // Try ranges keep their labels as text until "end", since the labels may be defined further
    // down.
    struct PendingTry {
        std::string from, to, target;
        uint32_t type;
    };
    std::vector<PendingTry> tries_;
};

// Resolves the written forms of a name. "x" is public in the unnamed package,
// "flash.display::Sprite" is public in that package, "private::x" lies in the namespace of
// privateKey_, and "{private,flash.utils}::x" is a multiname searched for in a set of namespaces.
// With "[]" after such a set, the name itself comes from the stack at run time.
uint32_t AbcAssembler::name(const std::string& text) {
    // The last "::" separates, because the part before it may hold one itself, as in
    // private(a::B)::x.
    const size_t sep = text.rfind("::");
    if (sep == std::string::npos) return abc_->publicName("", text);
    const std::string space = text.substr(0, sep);
    const std::string local = text.substr(sep + 2);
    if (space.size() >= 2 && space.front() == '{' && space.back() == '}') {
        std::vector<uint32_t> set;
        for (const std::string& package : split(space.substr(1, space.size() - 2), ','))
            set.push_back(package == "private" ? abc_->privateNs(privateKey_)
                                               : abc_->ns(AbcWriter::NS_PACKAGE, package));
        const uint32_t setIndex = abc_->nsSet(set);
        return local == "[]" ? abc_->multinameL(setIndex) : abc_->multiname(setIndex, local);
    }
    if (space == "private") return abc_->qname(abc_->privateNs(privateKey_), local);
    // Reaches the private namespace of another class, keyed by the name on its class line.
    // "private(" is 8 characters, so private(Foo) has 12 and keeps 3 from position 8.
    if (space.rfind("private(", 0) == 0 && space.back() == ')')
        return abc_->qname(abc_->privateNs(space.substr(8, space.size() - 9)), local);
    return abc_->publicName(space, local);
}

// Reads a constant written as type:value, such as int:5 or string:"a:b", or a bare true, false or
// null. Cutting at the first colon leaves later ones to the value.
void AbcAssembler::value(const std::string& text, uint32_t* index, uint8_t* kind) {
    const size_t colon = text.find(':');
    const std::string type = text.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (type == "int") {
        *kind = kVkindInt;
        *index = abc_->intConstant(int32_t(abcNumber(rest)));
    } else if (type == "uint") {
        *kind = kVkindUint;
        *index = abc_->uintConstant(uint32_t(abcNumber(rest)));
    } else if (type == "double") {
        *kind = kVkindDouble;
        *index = abc_->doubleConstant(std::strtod(rest.c_str(), nullptr));
    } else if (type == "string") {
        *kind = kVkindString;
        *index = abc_->string(unquote(rest));
    } else if (type == "true" || type == "false" || type == "null") {
        *kind = type == "true" ? kVkindTrue : type == "false" ? kVkindFalse : kVkindNull;
        *index = *kind; // any index other than 0 marks a value
    } else {
        fail("unknown value " + text);
    }
}

uint32_t AbcAssembler::methodIndex(const std::string& text) const {
    const auto found = methods_.find(text);
    if (found == methods_.end()) fail("unknown method " + text);
    return found->second;
}

uint32_t AbcAssembler::classIndex(const std::string& text) const {
    const auto found = classes_.find(text);
    if (found == classes_.end()) fail("unknown class " + text);
    return found->second;
}

// Writes seven bits per byte, low ones first, with the high bit set while more follow: 300 becomes
// AC 02. Testing at the end of the loop gives 0 one byte rather than none.
void AbcAssembler::u30(uint32_t value) {
    do {
        const uint8_t low = uint8_t(value & 0x7F);
        value >>= 7;
        body_.code += char(value ? low | 0x80 : low);
    } while (value);
}

// Three bytes, low one first, in two's complement: -4 becomes FC FF FF.
void AbcAssembler::s24(int32_t value) {
    for (int i = 0; i < 3; ++i)
        body_.code += char((uint32_t(value) >> (8 * i)) & 0xFF);
}

// base is the code offset the branch counts from. A target starting with + or - is written as a
// ready offset, so a label used as a target cannot begin with either sign.
void AbcAssembler::branch(const std::string& target, uint32_t base) {
    if (!target.empty() && (target[0] == '+' || target[0] == '-')) {
        s24(int32_t(abcNumber(target)));
        return;
    }
    // The position is noted before the zeros go in, so it points at the first of the three bytes
    // to patch.
    fixups_.push_back({body_.code.size(), base, target});
    s24(0);
}

// Numbers methods and classes in the order of their lines, the same order in which methodLine and
// classLine push them, so an index is known before its item exists. This relies on unique method
// names, because a repeated one gets no number of its own.
void AbcAssembler::scan(const std::vector<std::vector<std::string>>& lines) {
    uint32_t classCount = 0;
    for (const auto& w : lines) {
        if (w[0] == "method" && w.size() >= 2) methods_.emplace(w[1], uint32_t(methods_.size()));
        if (w[0] != "class" || w.size() < 2) continue;
        const size_t sep = w[1].rfind("::");
        classes_.emplace(w[1], classCount);
        // A class can be found by its full or its local name. classes_ may therefore hold two keys
        // for one class, which is why a separate counter gives the index.
        if (sep != std::string::npos) classes_.emplace(w[1].substr(sep + 2), classCount);
        ++classCount;
    }
}

void AbcAssembler::methodLine(const std::vector<std::string>& w) {
    if (w.size() < 2) fail("a method needs a name");
    AbcWriter::Method method;
    method.name = abc_->string(w[1]);
    auto opts = options(w, 2);
    if (!opts["params"].empty())
        for (const std::string& type : split(opts["params"], ','))
            method.paramTypes.push_back(typeName(type));
    if (!opts["optional"].empty())
        for (const std::string& option : split(opts["optional"], ',')) {
            AbcWriter::Option o;
            value(option, &o.value, &o.kind);
            method.options.push_back(o);
        }
    method.returnType = typeName(opts["return"]);
    abc_->methods.push_back(method);
    // Nothing of the previous method may carry over, so the body, labels, fix-ups and tries are
    // all reset before the block opens.
    body_ = AbcWriter::Body();
    body_.method = uint32_t(abc_->methods.size() - 1);
    if (!opts["locals"].empty()) body_.localCount = uint32_t(abcNumber(opts["locals"]));
    if (!opts["stack"].empty()) body_.maxStack = uint32_t(abcNumber(opts["stack"]));
    if (!opts["scopes"].empty()) body_.maxScopeDepth = uint32_t(abcNumber(opts["scopes"]));
    if (!opts["initscope"].empty()) body_.initScopeDepth = uint32_t(abcNumber(opts["initscope"]));
    // Bare flags are tested with count() since their value is empty. Reading one with [] first
    // would insert the key and make count() find it.
    hasBody_ = !opts.count("nobody");
    if (opts.count("owner")) privateKey_ = opts["owner"];
    labels_.clear();
    fixups_.clear();
    tries_.clear();
    block_ = METHOD;
}

void AbcAssembler::instruction(const std::vector<std::string>& w) {
    const std::string& op = w[0];
    // A lone word ending in a colon marks the offset of the next byte written. It produces no
    // code, unlike the label opcode.
    if (op.back() == ':' && w.size() == 1) {
        labels_[op.substr(0, op.size() - 1)] = uint32_t(body_.code.size());
        return;
    }
    if (op == "try") {
        if (w.size() < 4) fail("try FROM TO TARGET [TYPE]");
        tries_.push_back({w[1], w[2], w[3], w.size() > 4 ? typeName(w[4]) : 0});
        return;
    }
    if (op == "trait") {
        traitLine(w, &body_.traits);
        return;
    }
    // Raw bytes in hex, two digits each: "op D030" and "op D0 30" both write D0 30.
    if (op == "op") {
        for (size_t i = 1; i < w.size(); ++i)
            for (size_t j = 0; j < w[i].size(); j += 2)
                body_.code += char(std::strtol(w[i].substr(j, 2).c_str(), nullptr, 16));
        return;
    }
    const Opcode* found = nullptr;
    for (const Opcode& o : kOpcodes)
        if (op == o.name) found = &o;
    if (!found) fail("unknown opcode " + op);
    const uint32_t start = uint32_t(body_.code.size());
    body_.code += char(found->code);
    size_t next = 1;
    // Hands out the words in turn. next is compared with the word count after the loop, so surplus
    // operands are caught as well as missing ones.
    auto operand = [&]() -> const std::string& {
        if (next >= w.size()) fail(op + " lacks an operand");
        return w[next++];
    };
    for (const char* kind = found->operands; *kind; ++kind) {
        switch (*kind) {
        case 'm':
            u30(name(operand()));
            break;
        case 'u':
            u30(uint32_t(abcNumber(operand())));
            break;
        case 'b':
        case 'B':
            body_.code += char(abcNumber(operand()) & 0xFF);
            break;
        case 's':
            u30(abc_->string(unquote(operand())));
            break;
        case 'i':
            u30(abc_->intConstant(int32_t(abcNumber(operand()))));
            break;
        case 'U':
            u30(abc_->uintConstant(uint32_t(abcNumber(operand()))));
            break;
        case 'd':
            u30(abc_->doubleConstant(std::strtod(operand().c_str(), nullptr)));
            break;
        case 'l':
            branch(operand(), start + kBranchBytes);
            break;
        case 'M':
            u30(methodIndex(operand()));
            break;
        case 'C':
            u30(classIndex(operand()));
            break;
        case 'D':
            body_.code += char(abcNumber(operand()));
            u30(abc_->string(unquote(operand())));
            body_.code += char(abcNumber(operand()));
            u30(uint32_t(abcNumber(operand())));
            break;
        // The default target comes first, then the comma-separated cases. Unlike the other
        // branches, these count from the opcode byte itself.
        case 'L': {
            branch(operand(), start);
            const std::vector<std::string> cases = split(operand(), ',');
            if (cases.empty()) fail("lookupswitch needs a case");
            // ABC stores the case count less one: a,b,c writes 2 and then three offsets.
            u30(uint32_t(cases.size() - 1));
            for (const std::string& c : cases)
                branch(c, start);
            break;
        }
        }
    }
    if (next != w.size()) fail("too many operands: " + op);
}

void AbcAssembler::finishMethod() {
    auto target = [&](const std::string& label) {
        const auto found = labels_.find(label);
        if (found == labels_.end()) fail("unknown label " + label);
        return found->second;
    };
    for (const Fixup& f : fixups_) {
        // A jump at 10 has base 14: to a label at 30 it gets 16, and back to one at 2 it gets -12.
        const int32_t offset = int32_t(target(f.label)) - int32_t(f.base);
        // Overwriting the placeholder in place keeps the code's length, so the recorded label
        // offsets stay valid.
        for (int i = 0; i < 3; ++i)
            body_.code[f.at + size_t(i)] = char((uint32_t(offset) >> (8 * i)) & 0xFF);
    }
    for (const PendingTry& t : tries_)
        body_.exceptions.push_back({target(t.from), target(t.to), target(t.target), t.type, 0});
    if (hasBody_) abc_->bodies.push_back(body_);
    block_ = NONE;
}

// Shared by instance, static, script and method-body traits; the caller chooses the list to append
// to.
void AbcAssembler::traitLine(const std::vector<std::string>& w, std::vector<AbcWriter::Trait>* traits) {
    const size_t at = 1; // after "trait" or "static"
    if (w.size() < at + 2) fail("a trait needs a kind and a name");
    static const std::map<std::string, uint8_t> kinds = {
        {"slot", AbcWriter::SLOT},     {"method", AbcWriter::METHOD}, {"getter", AbcWriter::GETTER},
        {"setter", AbcWriter::SETTER}, {"class", AbcWriter::CLASS},   {"function", AbcWriter::FUNCTION},
        {"const", AbcWriter::CONST},
    };
    const auto kind = kinds.find(w[at]);
    if (kind == kinds.end()) fail("unknown trait kind " + w[at]);
    AbcWriter::Trait trait;
    trait.kind = kind->second;
    trait.name = name(w[at + 1]);
    size_t from = at + 2;
    if (trait.kind == AbcWriter::METHOD || trait.kind == AbcWriter::GETTER ||
        trait.kind == AbcWriter::SETTER || trait.kind == AbcWriter::FUNCTION) {
        if (w.size() <= from) fail("a method trait needs its method");
        trait.index = methodIndex(w[from++]);
    } else if (trait.kind == AbcWriter::CLASS) {
        const std::string& local = w[at + 1];
        const size_t sep = local.rfind("::");
        // A class trait carries no separate class word: its own name, without the namespace, finds
        // the class through the local names that scan() registered.
        trait.index = classIndex(sep == std::string::npos ? local : local.substr(sep + 2));
    }
    auto opts = options(w, from);
    if (!opts["id"].empty()) trait.slotId = uint32_t(abcNumber(opts["id"]));
    // A slot or const keeps its type in index, the field that method and class traits use for
    // their target, so type= belongs on slots and consts.
    if (!opts["type"].empty()) trait.index = typeName(opts["type"]);
    if (!opts["value"].empty()) value(opts["value"], &trait.vindex, &trait.vkind);
    traits->push_back(trait);
}

void AbcAssembler::classLine(const std::vector<std::string>& w) {
    if (w.size() < 2) fail("a class needs a name");
    // Set before any name on this line is resolved and kept for the traits that follow, so
    // "private" there means this class's namespace.
    privateKey_ = w[1];
    AbcWriter::Instance instance;
    instance.name = name(w[1]);
    size_t i = 2;
    // The optional parts are recognised in a fixed order: extends, implements, then the key=value
    // options.
    if (i + 1 < w.size() && w[i] == "extends") {
        instance.superName = name(w[i + 1]);
        i += 2;
    }
    if (i + 1 < w.size() && w[i] == "implements") {
        for (const std::string& n : split(w[i + 1], ','))
            instance.interfaces.push_back(name(n));
        i += 2;
    }
    auto opts = options(w, i);
    if (!opts["init"].empty()) instance.iinit = methodIndex(opts["init"]);
    if (opts.count("interface")) instance.flags |= AbcWriter::INTERFACE;
    AbcWriter::Class klass;
    if (!opts["cinit"].empty()) klass.cinit = methodIndex(opts["cinit"]);
    // Both halves are pushed together because ABC pairs an instance with its class by index.
    abc_->instances.push_back(instance);
    abc_->classes.push_back(klass);
    block_ = CLASS;
}

void AbcAssembler::scriptLine(const std::vector<std::string>& w) {
    AbcWriter::Script script;
    auto opts = options(w, 1);
    if (!opts["init"].empty()) script.init = methodIndex(opts["init"]);
    // The index in the key gives each script a private namespace of its own, beginning with
    // script0.
    privateKey_ = "script" + std::to_string(abc_->scripts.size());
    abc_->scripts.push_back(script);
    block_ = SCRIPT;
}

void AbcAssembler::run(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    // Source line numbers kept parallel to lines, because blank and comment lines are dropped and
    // positions no longer match.
    std::vector<int> numbers;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        lines.push_back(w);
        numbers.push_back(number);
    }
    scan(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& w = lines[i];
        try {
            if (w[0] == "end") {
                if (block_ == METHOD)
                    finishMethod();
                else if (block_ == NONE)
                    fail("end without a block");
                block_ = NONE;
            } else if (block_ == METHOD) {
                instruction(w);
            } else if (block_ == CLASS) {
                const bool isStatic = w[0] == "static";
                if (w[0] != "trait" && !isStatic) fail("a class holds traits");
                // Static traits go to the class half and the others to the instance half; back()
                // is the open class, since classLine pushed it last.
                traitLine(w, isStatic ? &abc_->classes.back().traits : &abc_->instances.back().traits);
            } else if (block_ == SCRIPT) {
                if (w[0] != "trait") fail("a script holds traits");
                traitLine(w, &abc_->scripts.back().traits);
            } else if (w[0] == "method") {
                methodLine(w);
            } else if (w[0] == "class") {
                classLine(w);
            } else if (w[0] == "script") {
                scriptLine(w);
            } else {
                fail("unknown line");
            }
        } catch (const AbcFailure& f) {
            // An unknown label is reported with the line of the method's "end", where labels are
            // resolved.
            throw AbcFailure("line " + std::to_string(numbers[i]) + ": " + f.what());
        }
    }
    if (block_ != NONE) fail("a block is not closed");
}

} // namespace

// Numbering starts at 0, so abc should come without methods or classes of its own. After a failure
// it may still hold the items added before the bad line.
bool assembleAbc(const std::string& text, AbcWriter* abc, std::string* error) {
    try {
        AbcAssembler(abc).run(text);
        return true;
    } catch (const AbcFailure& f) {
        *error = f.what();
        return false;
    }
}

// Uses a writer of its own and reports a failure by throwing std::runtime_error with the same
// message.
std::string assembleAbc(const std::string& text) {
    AbcWriter abc;
    std::string error;
    if (!assembleAbc(text, &abc, &error)) throw std::runtime_error(error);
    return abc.write();
}

} // namespace swf
