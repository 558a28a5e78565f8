#include "TiCPP/ElementNesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ticpp::detail {
namespace {

// Zero bytes behind the text: the longest UTF-8 sequence TinyXML steps over at once.
constexpr size_t kPadding = 4;
const unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

// One pass over the text in one encoding mode, following TinyXML's document, element, attribute,
// text, comment, CDATA, declaration and unknown readers. It keeps only the count of open elements;
// where TinyXML reports an error its parse ends, so the scan ends there too.
class NestingScan {
public:
    NestingScan(const char* at, bool utf8, size_t limit)
        : p_(reinterpret_cast<const unsigned char*>(at)), utf8_(utf8), limit_(limit) {}

    // The top-level nodes from the position on; answers the deepest nesting met.
    size_t run() {
        while (!stopped_ && deepest_ <= limit_) {
            skipWhiteSpace();
            if (open_ == 0) {
                if (*p_ != '<') break; // the document ends at the end or at top-level text
                const bool declaration = matches("<?xml", true);
                node();
                if (declaration && !stopped_ && !afterDeclaration_) afterDeclaration_ = p_;
            } else if (*p_ == 0) {
                break;
            } else if (*p_ != '<') {
                text();
            } else if (matches("</", false)) {
                --open_;
                skipPast(">");
            } else {
                node();
            }
        }
        return deepest_;
    }

    // Where the first top-level declaration ended, or null; TinyXML settles the encoding there.
    const char* afterFirstDeclaration() const { return reinterpret_cast<const char*>(afterDeclaration_); }

private:
    static bool isWhite(unsigned char c) { return std::isspace(c) || c == '\n' || c == '\r'; }
    static bool isAlpha(unsigned char c) { return c >= 127 || std::isalpha(c); }
    static bool isAlphaNum(unsigned char c) { return c >= 127 || std::isalnum(c); }

    static int lower(unsigned char c) { return c < 0x80 ? std::tolower(c) : c; }

    bool matches(const char* tag, bool ignoreCase) const {
        const unsigned char* q = p_;
        for (; *tag; ++q, ++tag) {
            if (*q == 0) return false;
            const bool same = ignoreCase ? lower(*q) == lower(static_cast<unsigned char>(*tag)) : *q == *tag;
            if (!same) return false;
        }
        return true;
    }

    void skipWhiteSpace() {
        for (;;) {
            if (utf8_ && p_[0] == kUtf8Mark[0] &&
                ((p_[1] == kUtf8Mark[1] && p_[2] == kUtf8Mark[2]) ||
                 (p_[1] == 0xBF && (p_[2] == 0xBE || p_[2] == 0xBF)))) {
                p_ += 3;
            } else if (*p_ && isWhite(*p_)) {
                ++p_;
            } else {
                return;
            }
        }
    }

    // Past the next occurrence of the tag, byte by byte; the parse ends when there is none.
    void skipPast(const char* tag) {
        const char* found = std::strstr(reinterpret_cast<const char*>(p_), tag);
        if (!found) {
            stopped_ = true;
            return;
        }
        p_ = reinterpret_cast<const unsigned char*>(found) + std::strlen(tag);
    }

    // One character of a text as TinyXML reads it: in UTF-8 a lead byte takes its whole sequence,
    // whatever the bytes after it are, and '&' may start an entity. False where TinyXML's parse ends.
    bool step() {
        const int length = utf8_ ? TiXmlBase::utf8ByteTable[*p_] : 1;
        if (length == 0) return false;
        if (length == 1) return *p_ == '&' ? entity() : (++p_, true);
        for (int i = 1; i < length; ++i)
            if (p_[i] == 0) return false; // TinyXML lands in the padding and its parse ends
        p_ += length;
        return true;
    }

    // A character reference runs to the first ';' and only its digits after the last 'x' (or '#') are
    // checked, so "&#x<x;" passes over a '<'. Named entities and a lone '&' hold no markup.
    bool entity() {
        if (p_[1] != '#' || p_[2] == 0) {
            ++p_;
            return true;
        }
        const bool hex = p_[2] == 'x';
        if (hex && p_[3] == 0) return false;
        const char* end = std::strchr(reinterpret_cast<const char*>(p_ + (hex ? 3 : 2)), ';');
        if (!end) return false;
        const char mark = hex ? 'x' : '#';
        for (const char* digit = end - 1; *digit != mark; --digit) {
            const unsigned char c = static_cast<unsigned char>(*digit);
            if (hex ? !std::isxdigit(c) : !std::isdigit(c)) return false;
        }
        p_ = reinterpret_cast<const unsigned char*>(end) + 1;
        return true;
    }

    // Characters up to the end mark, which is passed over; false where TinyXML's parse ends.
    bool readText(unsigned char end) {
        while (*p_ && *p_ != end)
            if (!step()) return false;
        if (!*p_) return false;
        ++p_;
        return *p_ != 0;
    }

    void text() {
        while (*p_ && *p_ != '<') {
            if (!step()) {
                stopped_ = true;
                return;
            }
        }
        if (!*p_) stopped_ = true;
    }

    void node() {
        if (matches("<?xml", true))
            declaration();
        else if (matches("<!--", false))
            p_ += 4, skipPast("-->");
        else if (matches("<![CDATA[", false))
            p_ += 9, skipPast("]]>");
        else if (matches("<!", false))
            unknown();
        else if (isAlpha(p_[1]) || p_[1] == '_')
            element();
        else
            unknown();
    }

    void unknown() {
        ++p_;
        while (*p_ && *p_ != '>')
            ++p_;
        if (*p_ == '>') ++p_;
    }

    bool readName() {
        if (!(isAlpha(*p_) || *p_ == '_')) return false;
        while (*p_ && (isAlphaNum(*p_) || *p_ == '_' || *p_ == '-' || *p_ == '.' || *p_ == ':'))
            ++p_;
        return true;
    }

    bool attribute() {
        if (!readName()) return false;
        skipWhiteSpace();
        if (*p_ != '=') return false;
        ++p_;
        skipWhiteSpace();
        if (*p_ == '\'' || *p_ == '"') {
            const unsigned char quote = *p_++;
            return readText(quote);
        }
        while (*p_ && !isWhite(*p_) && *p_ != '/' && *p_ != '>') {
            if (*p_ == '\'' || *p_ == '"') return false;
            ++p_;
        }
        return *p_ != 0;
    }

    void element() {
        deepest_ = std::max(deepest_, open_ + 1);
        ++p_;
        skipWhiteSpace();
        if (!readName()) {
            stopped_ = true;
            return;
        }
        for (;;) {
            skipWhiteSpace();
            if (*p_ == 0) break;
            if (*p_ == '/') {
                if (p_[1] != '>') break;
                p_ += 2;
                return;
            }
            if (*p_ == '>') {
                ++p_;
                ++open_;
                return;
            }
            if (!attribute()) break;
        }
        stopped_ = true;
    }

    // Only "version", "encoding" and "standalone" are read as attributes; anything else is passed
    // over to white space or '>'.
    void declaration() {
        p_ += 5;
        while (*p_) {
            if (*p_ == '>') {
                ++p_;
                return;
            }
            skipWhiteSpace();
            if (matches("version", true) || matches("encoding", true) || matches("standalone", true)) {
                if (!attribute()) break;
            } else {
                while (*p_ && *p_ != '>' && !isWhite(*p_))
                    ++p_;
            }
        }
        stopped_ = true;
    }

    const unsigned char* p_;
    const bool utf8_;
    const size_t limit_;
    size_t open_ = 0;
    size_t deepest_ = 0;
    bool stopped_ = false;
    const unsigned char* afterDeclaration_ = nullptr;
};

} // namespace

std::string paddedForParsing(const std::string& text) {
    std::string padded(text.c_str());
    padded.append(kPadding, '\0');
    return padded;
}

size_t deepestElementNesting(const char* padded, TiXmlEncoding encoding, size_t limit) {
    const bool marked = std::memcmp(padded, kUtf8Mark, sizeof(kUtf8Mark)) == 0;
    if (encoding == TIXML_ENCODING_UTF8 || (encoding == TIXML_ENCODING_UNKNOWN && marked))
        return NestingScan(padded, true, limit).run();
    NestingScan plain(padded, false, limit);
    const size_t deepest = plain.run();
    // An unknown encoding stays single-byte until the first top-level declaration, which may turn
    // it to UTF-8 for the rest.
    if (encoding == TIXML_ENCODING_LEGACY || deepest > limit || !plain.afterFirstDeclaration())
        return deepest;
    return std::max(deepest, NestingScan(plain.afterFirstDeclaration(), true, limit).run());
}

} // namespace ticpp::detail
