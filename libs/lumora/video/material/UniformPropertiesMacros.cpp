/*
 * Finds the uniform property macros in GLSL text and builds the #define that stands for each. The
 * scanner matches the keyword character by character, then hands the position behind it to a
 * parser, which reads the identifier and a parenthesized list of key and value pairs. The source
 * itself is not changed; the records carry the spans to replace. For example,
 * LUMORA_UNIFORM_PROPERTIES(foo, (semantic=bar, id=2)) gives "#define foo
 * foo_lumoraprops_sembar_id2".
 */
#include "lumora/core/Printer.h"
#include "lumora/video/material/ShaderParameterProperties.h"

#include <cctype>
#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr char kKeyword[] = "LUMORA_UNIFORM_PROPERTIES";
// The array size includes the terminating zero, which is not part of the match.
constexpr size_t kKeywordLength = sizeof(kKeyword) - 1;

// The values index kKeys, kReplacementPrefixes and the parsed values. They also fix the order of
// the properties in the replacement text, whatever order the source used.
enum EMacroKey { EMK_SEMANTIC, EMK_TEXCOORD, EMK_ID, EMK_INSTANCING, EMK_COUNT };
const char* const kKeys[EMK_COUNT] = {"semantic", "texcoord", "id", "instancing"};
const char* const kReplacementPrefixes[EMK_COUNT] = {"_sem", "_tc", "_id", "_inst"};

// Why a parse stopped; kSilent fails without a message.
const char* const kEndOfFile = "unexpected end-of-file when parsing macro arguments";
const char* const kMissingParenthesis = "missing '(' after macro identifier";
const char* const kInvalidIdentifier = "invalid identifier";
const char* const kMissingArgument = "missing argument";
const char* const kInvalidKeyword = "invalid keyword";
const char* const kIntegerError = "integer parsing error";
const char* const kMissingClosing = "missing closing ')'";
const char* const kSilent = "";

bool isIdentifierStart(char c) {
    // The cast is needed because the character functions are undefined for negative char values,
    // which non-ASCII bytes can be.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads one invocation whose keyword ends before `at`. On failure `error` names the message.
class CMacroParser {
public:
    CMacroParser(const char* text, size_t at) : text_(text), at_(at) {}

    // Reads the opening parenthesis, the identifier, a comma, a second opening parenthesis and
    // then the pairs, of which there must be at least one. The expect helpers return null on
    // success, so a non-null error ends the parse. A key given twice keeps its last value.
    bool parse(std::string& identifier, std::string (&values)[EMK_COUNT], const char*& error) {
        error = expectOpening(kSilent, kMissingParenthesis);
        if (error) return false;
        if (!readIdentifier(identifier, error)) return false;
        error = expectSeparator(',', kSilent);
        if (!error) error = expectOpening(kMissingArgument, kMissingParenthesis);
        if (error) return false;
        for (;;) {
            // EMK_COUNT is no valid index; readKey replaces it whenever it succeeds, before
            // values[key] is used.
            int key = EMK_COUNT;
            if (!readKey(key, error)) return false;
            error = expectSeparator('=', kSilent);
            if (error) return false;
            skipSpace();
            if (!readValue(key, values[key], error)) return false;
            if (text_[at_] == ')') break;
            error = expectSeparator(',', kMissingArgument);
            if (error) return false;
            skipSpace();
        }
        // The closing of the argument list, then everything up to the macro's own closing.
        ++at_;
        // Text between the two closing parentheses is passed over unread.
        while (text_[at_] && text_[at_] != ')')
            ++at_;
        if (!text_[at_]) {
            error = kMissingClosing;
            return false;
        }
        ++at_;
        return true;
    }

    // After a successful parse this is just behind the macro's closing parenthesis, which becomes
    // the record's End.
    size_t position() const { return at_; }

private:
    void skipSpace() {
        while (text_[at_] && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    // White space, then `wanted`; a ")" there gives onParenthesis, another character kMissingParenthesis.
    const char* expectSeparator(char wanted, const char* onParenthesis) {
        skipSpace();
        const char c = text_[at_];
        if (!c) return kEndOfFile;
        if (c == wanted) {
            ++at_;
            return nullptr;
        }
        return c == ')' ? onParenthesis : kMissingParenthesis;
    }

    // Also skips the white space behind the parenthesis, so the caller starts on the next token. A
    // text that ends there is reported as cut off.
    const char* expectOpening(const char* onParenthesis, const char* onOther) {
        skipSpace();
        const char c = text_[at_];
        if (!c) return kEndOfFile;
        if (c == '(') {
            ++at_;
            skipSpace();
            return text_[at_] ? nullptr : kEndOfFile;
        }
        return c == ')' ? onParenthesis : onOther;
    }

    bool readIdentifier(std::string& out, const char*& error) {
        if (!text_[at_]) {
            error = kEndOfFile;
            return false;
        }
        if (!isIdentifierStart(text_[at_])) {
            error = kInvalidIdentifier;
            return false;
        }
        const size_t start = at_;
        while (isIdentifierChar(text_[at_]))
            ++at_;
        out.assign(text_ + start, at_ - start);
        // An identifier that runs up to the end of the text counts as cut off, since a comma or
        // parenthesis still has to follow.
        if (!text_[at_]) {
            error = kEndOfFile;
            return false;
        }
        return true;
    }

    // A key counts only when "=" or white space follows it, so "identity" is not taken for "id"
    // and ends as an invalid keyword.
    bool readKey(int& key, const char*& error) {
        for (int k = 0; k < EMK_COUNT; ++k) {
            const size_t length = std::strlen(kKeys[k]);
            if (std::strncmp(text_ + at_, kKeys[k], length) != 0) continue;
            const char after = text_[at_ + length];
            // The key is complete but the text ends behind it; the prefix test below turns that
            // into the end-of-file error.
            if (!after) break;
            if (after == '=' || std::isspace(static_cast<unsigned char>(after))) {
                at_ += length;
                key = k;
                return true;
            }
        }
        // A text that ends inside a key is cut, not wrong.
        const size_t rest = std::strlen(text_ + at_);
        bool prefix = false;
        // With "sem" left, 3 characters are compared and match "semantic", which gives the
        // end-of-file error. With nothing left the comparison covers 0 characters and matches too.
        for (const char* key : kKeys)
            prefix = prefix || std::strncmp(text_ + at_, key, rest) == 0;
        error = prefix ? kEndOfFile : kInvalidKeyword;
        return false;
    }

    // Semantic and texcoord take an identifier, the other keys a positive decimal number. The
    // first digit must be 1 to 9, so 0, signs and leading zeros are refused. The digits are kept
    // as text, so a long number cannot overflow here.
    bool readValue(int key, std::string& out, const char*& error) {
        if (key == EMK_SEMANTIC || key == EMK_TEXCOORD) return readIdentifier(out, error);
        if (!text_[at_]) {
            error = kEndOfFile;
            return false;
        }
        if (text_[at_] < '1' || text_[at_] > '9') {
            error = kIntegerError;
            return false;
        }
        const size_t start = at_;
        while (std::isdigit(static_cast<unsigned char>(text_[at_])))
            ++at_;
        out.assign(text_ + start, at_ - start);
        if (!text_[at_]) {
            error = kEndOfFile;
            return false;
        }
        return true;
    }

    const char* text_;
    size_t at_;
};

// A digit, an upper-case letter or an underscore behind the keyword makes it the start of a longer
// name, as in LUMORA_UNIFORM_PROPERTIES_X, and not an invocation.
bool endsKeyword(char c) {
    return !(std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)) ||
             c == '_');
}

} // namespace

// A null source counts as a text without invocations. On failure the records found before the
// malformed invocation stay in the list.
bool expandUniformPropertiesMacros(const char* source, std::vector<SUniformPropertiesMacro>& out) {
    out.clear();
    if (!source) return true;
    size_t matched = 0;
    size_t at = 0;
    while (source[at]) {
        // A character that breaks a partial keyword is not looked at again.
        if (source[at] != kKeyword[matched]) {
            matched = 0;
            ++at;
            continue;
        }
        ++at;
        if (++matched < kKeywordLength) continue;
        matched = 0;
        // A keyword at the very end of the text goes on to the parser, which reports the end of
        // file.
        if (source[at] && !endsKeyword(source[at])) continue;
        SUniformPropertiesMacro macro;
        // The scan stands just behind the keyword here, so this is the position of its first
        // character.
        macro.Start = at - kKeywordLength;
        std::string identifier;
        std::string values[EMK_COUNT];
        const char* error = nullptr;
        CMacroParser parser(source, at);
        if (!parser.parse(identifier, values, error)) {
            if (*error) os::Printer::log(error, ELL_ERROR);
            return false;
        }
        macro.End = parser.position();
        macro.Text = "#define " + identifier + " " + identifier + kParameterPropertiesMarker;
        // An empty value means that the key was not given, since a value that parsed has at least
        // one character.
        for (int k = 0; k < EMK_COUNT; ++k)
            if (!values[k].empty()) macro.Text += kReplacementPrefixes[k] + values[k];
        // Read before the record is moved into the list.
        const size_t end = macro.End;
        out.push_back(std::move(macro));
        // The character right after an invocation is skipped.
        at = source[end] ? end + 1 : end;
    }
    return true;
}

} // namespace video
} // namespace lumora
