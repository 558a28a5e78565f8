/*
 * Decodes an XML reply in two passes. Reader moves one cursor through the text and builds a tree
 * of Elements, giving up at the first error with a reason. valueOf then turns the finished tree
 * into nested lists, records and texts; it has no error path, because malformed input never gets
 * that far. The root's own name is dropped, so the caller sees only what the root contains.
 */
#include "platform/facebook/FacebookReply.h"

#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

// One element as read: its name, whether it is marked as a list, its text and its children.
struct Element {
    std::string name;
    bool isList = false;
    // Joined from every stretch of character data, even when children or comments lie between
    // them. valueOf reads it only for an element that is neither a list nor a parent.
    std::string text;
    std::vector<Element> children;
};

class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    // Success needs the cursor exactly at the end of the text. That also rejects an unclosed
    // comment after the root, since skipMisc then leaves the cursor at size + 1.
    bool document(Element& root) {
        skipProlog();
        if (!element(root, 1)) return false;
        skipMisc();
        if (at_ != text_.size()) return fail("text after the document's element");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    bool fail(const char* reason) {
        if (error_.empty()) error_ = reason;
        return false;
    }
    // at_ may be at most text_.size() here: compare throws std::out_of_range beyond that, while at
    // the end itself the answer is simply false.
    bool startsWith(const char* prefix) const {
        return text_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0;
    }
    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    // Leaves the cursor where it was when the end mark is missing, so the caller chooses how to
    // fail.
    bool skipPast(const char* end) {
        const size_t found = text_.find(end, at_);
        if (found == std::string::npos) return false;
        at_ = found + std::char_traits<char>::length(end);
        return true;
    }
    // Declarations, comments and processing instructions before or after the element.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                // An unclosed construct parks the cursor one past the end. Nothing is reported
                // here; document fails afterwards, either in element or at its final check.
                if (!skipPast("?>")) at_ = text_.size() + 1;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) at_ = text_.size() + 1;
            } else if (startsWith("<!")) {
                if (!skipPast(">")) at_ = text_.size() + 1;
            } else {
                return;
            }
            // Must come before the next round, whose startsWith would throw for a cursor past the
            // end.
            if (at_ > text_.size()) return;
        }
    }
    void skipProlog() { skipMisc(); }

    // Returns an empty string without moving when the cursor is already on a stop character;
    // element and attributes turn that into an error. Stopping at a slash lets a self-closing tag
    // without a space give its bare name.
    std::string name() {
        const size_t start = at_;
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) &&
               text_[at_] != '>' && text_[at_] != '/' && text_[at_] != '=')
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // Reads up to and including the end of the start tag. The flag is set only for a self-closing
    // tag and never cleared, so the caller passes it in as false.
    bool attributes(Element& element, bool& empty) {
        for (;;) {
            skipSpace();
            if (at_ >= text_.size()) return fail("cut inside a tag");
            if (text_[at_] == '>') return ++at_, true;
            if (startsWith("/>")) return at_ += 2, empty = true, true;
            const std::string key = name();
            if (key.empty()) return fail("a malformed attribute");
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != '=') return fail("an attribute without a value");
            ++at_;
            skipSpace();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\''))
                return fail("an unquoted value");
            const char quote = text_[at_++];
            const size_t end = text_.find(quote, at_);
            if (end == std::string::npos) return fail("cut inside an attribute");
            // The list mark is the one attribute kept; the others are checked for form and
            // skipped. The value is compared as written, without resolving entities.
            if (key == "list" && text_.compare(at_, end - at_, "true") == 0) element.isList = true;
            at_ = end + 1;
        }
    }
    // Expects the cursor on the ampersand and moves it past the semicolon only on success.
    bool entity(std::string& out) {
        const size_t end = text_.find(';', at_);
        if (end == std::string::npos) return fail("cut inside an entity");
        const std::string entity = text_.substr(at_ + 1, end - at_ - 1);
        static const std::pair<const char*, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool known = false;
        for (const auto& [named, character] : kNamed)
            if (entity == named) out += character, known = true;
        if (!known) {
            // The size check comes first so that reading entity[1] below is within the name.
            if (entity.size() < 2 || entity[0] != '#') return fail("an unknown entity");
            const bool hex = entity[1] == 'x';
            char* stop = nullptr;
            // "#65" is read in base 10 and "#x41" in base 16; both give 65, the letter A.
            const unsigned long code = std::strtoul(entity.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
            constexpr unsigned long kLastCodePoint = 0x10FFFF;
            // A character left at stop means trailing rubbish, as in "#12z". The zero test also
            // catches "#x" with no digits, for which strtoul returns 0.
            if (!stop || *stop || code == 0 || code > kLastCodePoint)
                return fail("a bad character reference");
            appendUtf8(out, char32_t(code));
        }
        at_ = end + 1;
        return true;
    }
    // Writes one to four bytes, six bits in each continuation byte. For 0x20AC the third branch
    // gives 0xE2, 0x82, 0xAC. The caller has already limited code to 0x10FFFF, so four bytes
    // suffice.
    static void appendUtf8(std::string& out, char32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    // Parses one element from its opening bracket through its end tag, calling itself for
    // children. The root has depth 1, so 64 levels pass and the 65th fails, which bounds the
    // recursion on the stack.
    bool element(Element& element, size_t depth) {
        if (depth > kMaxFacebookReplyDepth) return fail("nested too deep");
        if (at_ >= text_.size() || text_[at_] != '<') return fail("no element where one was due");
        ++at_;
        element.name = name();
        if (element.name.empty()) return fail("an element without a name");
        bool empty = false;
        if (!attributes(element, empty)) return false;
        if (empty) return true;
        for (;;) {
            if (at_ >= text_.size()) return fail("cut inside an element");
            // End tags, comments and text sections also begin with an opening bracket, so they
            // must be tested before the child element case.
            if (startsWith("</")) {
                at_ += 2;
                if (name() != element.name) return fail("an end tag that does not match");
                skipSpace();
                if (at_ >= text_.size() || text_[at_] != '>') return fail("cut inside an end tag");
                ++at_;
                return true;
            }
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return fail("cut inside a comment");
            } else if (startsWith("<![CDATA[")) {
                at_ += std::char_traits<char>::length("<![CDATA[");
                const size_t end = text_.find("]]>", at_);
                if (end == std::string::npos) return fail("cut inside a text section");
                // Copied as it stands: ampersands in a text section are not treated as entities.
                element.text.append(text_, at_, end - at_);
                at_ = end + 3;
            } else if (text_[at_] == '<') {
                element.children.emplace_back();
                // The parameter hides the method's name, hence this->. The reference to the new
                // child stays valid because the recursion adds only to that child's own vector.
                if (!this->element(element.children.back(), depth + 1)) return false;
            } else if (text_[at_] == '&') {
                if (!entity(element.text)) return false;
            } else {
                element.text += text_[at_++];
            }
        }
    }

    // Held by reference: the document must outlive the reader.
    const std::string& text_;
    size_t at_ = 0;
    std::string error_;
};

// True for empty text too, so an element holding nothing or only white space becomes a null value.
bool blank(const std::string& text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

FacebookValue valueOf(const Element& element, bool insideList) {
    FacebookValue value;
    // The mark is tested before the children, so a marked element without children gives an empty
    // list rather than null.
    if (element.isList) {
        FacebookList list;
        for (const Element& child : element.children)
            list.push_back(valueOf(child, true));
        value.value = std::move(list);
    } else if (!element.children.empty()) {
        FacebookRecord record;
        // Repeated names are all kept in document order; field later finds the first of them.
        for (const Element& child : element.children)
            record.emplace_back(child.name, valueOf(child, false));
        value.value = std::move(record);
    } else if (!blank(element.text)) {
        // List entries carry no key, so the name would be lost. A child uid with text 7 becomes a
        // record with uid set to "7"; outside a list it is just "7". Text keeps its surrounding
        // white space.
        if (insideList) {
            FacebookValue text;
            text.value = element.text;
            value.value = FacebookRecord{{element.name, std::move(text)}};
        } else {
            value.value = element.text;
        }
    }
    return value;
}

} // namespace

// Also null when the value is not a record, so callers need not test that first. The pointer lives
// only as long as this value stays unchanged.
const FacebookValue* FacebookValue::field(const std::string& name) const {
    if (const FacebookRecord* entries = record())
        for (const auto& [key, entry] : *entries)
            if (key == name) return &entry;
    return nullptr;
}

// The error string is written only on failure; on success it keeps what the caller had in it.
std::optional<FacebookValue> decodeFacebookReply(const std::string& document, std::string& error) {
    Element root;
    Reader reader(document);
    if (!reader.document(root)) {
        error = reader.error();
        return std::nullopt;
    }
    return valueOf(root, false);
}

} // namespace platform
