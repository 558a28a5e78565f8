#include "swf/ActionAssembler.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace swf {

namespace {

constexpr uint8_t kHasOperands = 0x80;

const std::map<std::string, uint8_t>& plainActions() {
    static const std::map<std::string, uint8_t> table = {
        {"end", 0x00},
        {"nextframe", 0x04},
        {"prevframe", 0x05},
        {"play", 0x06},
        {"stop", 0x07},
        {"togglequality", 0x08},
        {"stopsounds", 0x09},
        {"add", 0x0A},
        {"subtract", 0x0B},
        {"multiply", 0x0C},
        {"divide", 0x0D},
        {"equals", 0x0E},
        {"less", 0x0F},
        {"and", 0x10},
        {"or", 0x11},
        {"not", 0x12},
        {"stringequals", 0x13},
        {"stringlength", 0x14},
        {"stringextract", 0x15},
        {"pop", 0x17},
        {"tointeger", 0x18},
        {"getvariable", 0x1C},
        {"setvariable", 0x1D},
        {"settarget2", 0x20},
        {"stringadd", 0x21},
        {"getproperty", 0x22},
        {"setproperty", 0x23},
        {"clonesprite", 0x24},
        {"removesprite", 0x25},
        {"trace", 0x26},
        {"startdrag", 0x27},
        {"enddrag", 0x28},
        {"stringless", 0x29},
        {"throw", 0x2A},
        {"castop", 0x2B},
        {"implementsop", 0x2C},
        {"randomnumber", 0x30},
        {"mbstringlength", 0x31},
        {"chartoascii", 0x32},
        {"asciitochar", 0x33},
        {"gettime", 0x34},
        {"mbstringextract", 0x35},
        {"mbchartoascii", 0x36},
        {"mbasciitochar", 0x37},
        {"delete", 0x3A},
        {"delete2", 0x3B},
        {"definelocal", 0x3C},
        {"callfunction", 0x3D},
        {"return", 0x3E},
        {"modulo", 0x3F},
        {"newobject", 0x40},
        {"definelocal2", 0x41},
        {"initarray", 0x42},
        {"initobject", 0x43},
        {"typeof", 0x44},
        {"targetpath", 0x45},
        {"enumerate", 0x46},
        {"add2", 0x47},
        {"less2", 0x48},
        {"equals2", 0x49},
        {"tonumber", 0x4A},
        {"tostring", 0x4B},
        {"pushduplicate", 0x4C},
        {"stackswap", 0x4D},
        {"getmember", 0x4E},
        {"setmember", 0x4F},
        {"increment", 0x50},
        {"decrement", 0x51},
        {"callmethod", 0x52},
        {"newmethod", 0x53},
        {"instanceof", 0x54},
        {"enumerate2", 0x55},
        {"bitand", 0x60},
        {"bitor", 0x61},
        {"bitxor", 0x62},
        {"bitlshift", 0x63},
        {"bitrshift", 0x64},
        {"biturshift", 0x65},
        {"strictequals", 0x66},
        {"greater", 0x67},
        {"stringgreater", 0x68},
        {"extends", 0x69},
    };
    return table;
}

const std::map<std::string, uint16_t>& functionFlags() {
    static const std::map<std::string, uint16_t> table = {
        {"preloadthis", 0x01},       {"suppressthis", 0x02},  {"preloadarguments", 0x04},
        {"suppressarguments", 0x08}, {"preloadsuper", 0x10},  {"suppresssuper", 0x20},
        {"preloadroot", 0x40},       {"preloadparent", 0x80}, {"preloadglobal", 0x100},
    };
    return table;
}

void u16(std::string& out, uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void u32(std::string& out, uint32_t value) {
    u16(out, value & 0xFFFF);
    u16(out, value >> 16);
}

void zeroTerminated(std::string& out, const std::string& text) {
    out += text;
    out.push_back('\0');
}

void record(std::string& out, uint8_t code, const std::string& operands) {
    out.push_back(char(code));
    u16(out, uint32_t(operands.size()));
    out += operands;
}

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// Statements: lines, or parts of lines between ';' outside quotes, a block's braces ending one too; '#'
// outside quotes starts a comment.
std::vector<std::string> statements(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false, comment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            comment = false;
            quoted = false;
        }
        if (comment) continue;
        if (quoted && c == '\\' && i + 1 < text.size()) {
            current += c;
            current += text[++i];
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '#') {
            comment = true;
            continue;
        }
        if (!quoted && (c == '\n' || c == ';' || c == '}')) {
            out.push_back(trim(current));
            current.clear();
            if (c == '}') out.push_back("}");
            continue;
        }
        current += c;
        if (!quoted && c == '{') {
            out.push_back(trim(current));
            current.clear();
        }
    }
    out.push_back(trim(current));
    return out;
}

bool isName(const std::string& text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return !text.empty();
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the operands of one statement: quoted strings and bare words, separated by commas or spaces.
class Operands {
public:
    explicit Operands(const std::string& text) : text_(text) {}

    bool atEnd() {
        skipSeparators();
        return pos_ >= text_.size();
    }
    bool nextIsString() {
        skipSeparators();
        return pos_ < text_.size() && text_[pos_] == '"';
    }
    std::string string() {
        skipSeparators();
        if (pos_ >= text_.size() || text_[pos_] != '"') throw Failure("a quoted string was expected");
        std::string out;
        for (++pos_; pos_ < text_.size() && text_[pos_] != '"'; ++pos_) {
            char c = text_[pos_];
            if (c == '\\' && pos_ + 1 < text_.size()) {
                c = text_[++pos_];
                if (c == 'n')
                    c = '\n';
                else if (c == 't')
                    c = '\t';
                else if (c == 'x' && pos_ + 2 < text_.size()) {
                    c = char(std::strtol(text_.substr(pos_ + 1, 2).c_str(), nullptr, 16));
                    pos_ += 2;
                }
            }
            out += c;
        }
        if (pos_ >= text_.size()) throw Failure("a string is not closed");
        ++pos_;
        return out;
    }
    std::string word() {
        skipSeparators();
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' &&
               !std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (start == pos_) throw Failure("an operand is missing");
        return text_.substr(start, pos_ - start);
    }
    long integer() {
        const std::string text = word();
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 0);
        if (*end) throw Failure("'" + text + "' is not a whole number");
        return value;
    }

private:
    void skipSeparators() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ',' || std::isspace(static_cast<unsigned char>(text_[pos_]))))
            ++pos_;
    }

    std::string text_;
    size_t pos_ = 0;
};

double number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end || text.empty()) throw Failure("'" + text + "' is not a number");
    return value;
}

// A register number, a constant's index or a type code: one byte, 0 to 255.
char byteOperand(const std::string& text) {
    const double value = number(text);
    if (!(value >= 0 && value <= UINT8_MAX) || value != std::floor(value))
        throw Failure("'" + text + "' is not a byte");
    return char(uint8_t(value));
}

void pushValue(Operands& in, std::string& out) {
    if (in.nextIsString()) {
        out.push_back(0);
        zeroTerminated(out, in.string());
        return;
    }
    const std::string word = in.word();
    const std::string name = lower(word);
    const size_t colon = name.find(':');
    const std::string kind = colon == std::string::npos ? "" : name.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : word.substr(colon + 1);
    if (name == "null") {
        out.push_back(2);
    } else if (name == "undefined") {
        out.push_back(3);
    } else if (name == "true" || name == "false") {
        out.push_back(5);
        out.push_back(name == "true" ? 1 : 0);
    } else if (kind == "float") {
        const float value = float(number(rest));
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        out.push_back(1);
        u32(out, bits);
    } else if (kind == "r") {
        out.push_back(4);
        out.push_back(byteOperand(rest));
    } else if (kind == "c") {
        out.push_back(8);
        out.push_back(byteOperand(rest));
    } else if (kind == "c16") {
        out.push_back(9);
        u16(out, uint32_t(number(rest)));
    } else if (kind == "type") {
        out.push_back(byteOperand(rest));
    } else {
        const double value = number(word);
        if (word.find_first_of(".eE") == std::string::npos && value >= INT32_MIN && value <= INT32_MAX) {
            out.push_back(7);
            u32(out, uint32_t(int32_t(value)));
        } else {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            out.push_back(6);
            u32(out, uint32_t(bits >> 32)); // the file's doubles put the high word first
            u32(out, uint32_t(bits));
        }
    }
}

class Assembler {
public:
    explicit Assembler(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // The statements up to a closing brace (or the end at the outermost level).
    std::string block(bool nested) {
        std::string out;
        std::map<std::string, size_t> labels;
        struct Fixup {
            size_t at;
            std::string label;
        };
        std::vector<Fixup> fixups;
        while (next_ < lines_.size()) {
            const std::string line = lines_[next_++];
            if (line.empty()) continue;
            if (line == "}") {
                if (!nested) throw Failure("a '}' closes nothing");
                resolve(out, labels, fixups);
                return out;
            }
            std::string rest = line;
            const size_t space = line.find_first_of(" \t");
            const std::string first = line.substr(0, space);
            if (first.size() > 1 && first.back() == ':' && isName(first.substr(0, first.size() - 1))) {
                labels[first.substr(0, first.size() - 1)] = out.size();
                rest = space == std::string::npos ? "" : trim(line.substr(space));
                if (rest.empty()) continue;
            }
            std::string label;
            statement(rest, out, &label);
            if (!label.empty()) fixups.push_back({out.size(), label});
        }
        if (nested) throw Failure("a block is not closed");
        resolve(out, labels, fixups);
        return out;
    }

    size_t line() const { return next_; }

private:
    template <class Fixups>
    static void resolve(std::string& out, const std::map<std::string, size_t>& labels, const Fixups& fixups) {
        for (const auto& fixup : fixups) {
            const auto found = labels.find(fixup.label);
            if (found == labels.end()) throw Failure("label '" + fixup.label + "' is not defined");
            const int32_t offset = int32_t(found->second) - int32_t(fixup.at);
            out[fixup.at - 2] = char(offset & 0xFF);
            out[fixup.at - 1] = char((offset >> 8) & 0xFF);
        }
    }

    // One statement; a branch to a label leaves its name in `label` for the caller to resolve.
    void statement(const std::string& line, std::string& out, std::string* label) {
        size_t split = 0;
        while (split < line.size() &&
               (std::isalnum(static_cast<unsigned char>(line[split])) || line[split] == '_'))
            ++split;
        const std::string name = lower(line.substr(0, split));
        Operands in(line.substr(split));
        const auto plain = plainActions().find(name);
        if (plain != plainActions().end()) {
            out.push_back(char(plain->second));
        } else if (name == "push") {
            std::string values;
            while (!in.atEnd())
                pushValue(in, values);
            record(out, 0x96, values);
        } else if (name == "constants") {
            std::string pool;
            std::vector<std::string> texts;
            while (!in.atEnd())
                texts.push_back(in.string());
            u16(pool, uint32_t(texts.size()));
            for (const std::string& text : texts)
                zeroTerminated(pool, text);
            record(out, 0x88, pool);
        } else if (name == "jump" || name == "if") {
            std::string offset;
            const std::string target = in.word();
            const bool numeric = std::isdigit(static_cast<unsigned char>(target[0])) || target[0] == '-';
            u16(offset, numeric ? uint32_t(int32_t(number(target))) : 0);
            record(out, name == "jump" ? 0x99 : 0x9D, offset);
            if (!numeric) *label = target;
        } else if (name == "function" || name == "function2") {
            function(name == "function2", line.substr(split), out);
        } else if (name == "with") {
            if (trim(line.substr(split)) != "{") throw Failure("with takes a block");
            const std::string body = block(true);
            std::string size;
            u16(size, uint32_t(body.size()));
            record(out, 0x94, size);
            out += body;
        } else if (name == "storeregister" || name == "waitforframe2" || name == "geturl2") {
            std::string operand(1, char(in.atEnd() ? 0 : in.integer()));
            record(out, name == "storeregister" ? 0x87 : name == "geturl2" ? 0x9A : 0x8D, operand);
        } else if (name == "gotoframe") {
            std::string frame;
            u16(frame, uint32_t(in.integer()));
            record(out, 0x81, frame);
        } else if (name == "gotolabel" || name == "settarget") {
            std::string text;
            zeroTerminated(text, in.string());
            record(out, name == "gotolabel" ? 0x8C : 0x8B, text);
        } else if (name == "geturl") {
            std::string texts;
            zeroTerminated(texts, in.string());
            zeroTerminated(texts, in.string());
            record(out, 0x83, texts);
        } else if (name == "gotoframe2") {
            const std::string mode = lower(in.word());
            if (mode != "play" && mode != "stop") throw Failure("gotoframe2 takes play or stop");
            record(out, 0x9F, std::string(1, char(mode == "play" ? 1 : 0)));
        } else if (name == "call") {
            record(out, 0x9E, "");
        } else if (name == "op") {
            const long code = in.integer();
            if (code < 0 || code > 0xFF) throw Failure("an action code is one byte");
            if (code < kHasOperands) {
                out.push_back(char(code));
            } else {
                std::string hex = in.atEnd() ? "" : in.word(), bytes;
                for (size_t i = 0; i + 1 < hex.size(); i += 2)
                    bytes.push_back(char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
                record(out, uint8_t(code), bytes);
            }
        } else {
            throw Failure("unknown action '" + name + "'");
        }
        if (!in.atEnd() && plain != plainActions().end()) throw Failure("'" + name + "' takes no operands");
    }

    // `NAME(params) [regs=N] [flags=a|b] {`, then the body up to its '}'.
    void function(bool second, const std::string& rest, std::string& out) {
        const size_t open = rest.find('('), close = rest.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            throw Failure("a function needs its parameter list");
        if (trim(rest).back() != '{') throw Failure("a function's body opens with '{'");
        const std::string fname = trim(rest.substr(0, open));
        std::vector<std::pair<int, std::string>> params;
        Operands list(rest.substr(open + 1, close - open - 1));
        while (!list.atEnd()) {
            const std::string param = list.word();
            const size_t colon = param.find(':');
            if (second && colon != std::string::npos && (param[0] == 'r' || param[0] == 'R'))
                params.push_back({int(number(param.substr(1, colon - 1))), param.substr(colon + 1)});
            else
                params.push_back({0, param});
        }
        int registers = 0;
        uint16_t flags = 0;
        Operands options(rest.substr(close + 1, rest.rfind('{') - close - 1));
        while (!options.atEnd()) {
            const std::string option = lower(options.word());
            if (option.compare(0, 5, "regs=") == 0) {
                registers = int(number(option.substr(5)));
            } else if (option.compare(0, 6, "flags=") == 0) {
                size_t start = 6;
                while (start < option.size()) {
                    size_t bar = option.find('|', start);
                    if (bar == std::string::npos) bar = option.size();
                    const auto flag = functionFlags().find(option.substr(start, bar - start));
                    if (flag == functionFlags().end())
                        throw Failure("unknown function flag in '" + option + "'");
                    flags = uint16_t(flags | flag->second);
                    start = bar + 1;
                }
            } else {
                throw Failure("unknown function option '" + option + "'");
            }
        }
        if (!second && (registers || flags)) throw Failure("only function2 takes registers and flags");
        const std::string body = block(true);
        std::string operands;
        zeroTerminated(operands, fname);
        u16(operands, uint32_t(params.size()));
        if (second) {
            operands.push_back(char(registers));
            u16(operands, flags);
        }
        for (const auto& param : params) {
            if (second) operands.push_back(char(param.first));
            zeroTerminated(operands, param.second);
        }
        u16(operands, uint32_t(body.size()));
        record(out, second ? 0x8E : 0x9B, operands);
        out += body;
    }

    std::vector<std::string> lines_;
    size_t next_ = 0;
};

} // namespace

bool assembleActions(const std::string& text, std::string* bytes, std::string* error) {
    Assembler assembler(statements(text));
    try {
        *bytes = assembler.block(false);
    } catch (const Failure& failure) {
        *error = "statement " + std::to_string(assembler.line()) + ": " + failure.what();
        return false;
    }
    bytes->push_back(0);
    return true;
}

std::string assemble(const std::string& text) {
    std::string bytes, error;
    if (!assembleActions(text, &bytes, &error)) throw std::runtime_error(error);
    return bytes;
}

} // namespace swf
