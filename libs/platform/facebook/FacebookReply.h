#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct FacebookValue;
using FacebookList = std::vector<FacebookValue>;
using FacebookRecord = std::vector<std::pair<std::string, FacebookValue>>; // in document order

// A decoded method reply: nothing, a text, a list or a record.
struct FacebookValue {
    std::variant<std::monostate, std::string, FacebookList, FacebookRecord> value;

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
    const std::string* text() const { return std::get_if<std::string>(&value); }
    const FacebookList* list() const { return std::get_if<FacebookList>(&value); }
    const FacebookRecord* record() const { return std::get_if<FacebookRecord>(&value); }
    // The record's first entry of that name, null when there is none.
    const FacebookValue* field(const std::string& name) const;
};

// A method reply's XML document decoded: an element marked list="true" becomes the list of its
// children; one with child elements a record keyed by their names; a text element its text, but
// inside a list a one-entry record (element name to text); an empty element nothing. None, with the
// reason, for a document that is cut, malformed or nested deeper than kMaxFacebookReplyDepth.
constexpr size_t kMaxFacebookReplyDepth = 64;
std::optional<FacebookValue> decodeFacebookReply(const std::string& document, std::string& error);

} // namespace platform
