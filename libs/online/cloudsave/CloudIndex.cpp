/*
 * Converts the cloud index between its stored text and an XML document, and its elements to and
 * from save records. Read undoes Encode: Base64 first, then XXTEA, both with the same key, and
 * then parses the text to find the root. Walking the root's children and turning a changed
 * document back into text are left to the caller.
 */
#include "online/cloudsave/CloudIndex.h"

#include "online/cloudsave/CloudSave.h"
#include "online/cloudsave/SaveGameManager.h"
#include "online/cloudsave/SaveLog.h"

#include "SlimXml/XmlDocument.h"
#include "twwebtools/Base64.h"
#include "twwebtools/Xxtea.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <vector>

namespace savemanager {
namespace cloudindex {
namespace {

constexpr char kDescription[] = "Description";
constexpr char kFileKey[] = "ThessilFileKey";
constexpr char kDate[] = "Date";
constexpr char kOwner[] = "TWUID";

const char* attribute(slim::XmlNode& element, const char* name) {
    const slim::XmlAttribute* found = element.findAttribute(name);
    return found ? found->value : nullptr;
}

// Stops at the first character that is not a digit, so "12ab" gives 12 and an empty text gives 0.
// The value is held at the 32-bit maximum after each digit, which keeps the 64-bit product from
// overflowing however long the text is.
uint32_t leadingNumber(const char* text) {
    uint64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        value = std::min<uint64_t>(value * 10 + uint64_t(*text - '0'), std::numeric_limits<uint32_t>::max());
    return uint32_t(value);
}

std::vector<uint8_t> decoded(const char* text) {
    const std::string base64(text);
    std::vector<uint8_t> bytes(twwt::Base64DecodedSize(base64));
    bytes.resize(twwt::DecodeBase64(base64.data(), base64.size(), bytes.data()));
    return bytes;
}

} // namespace

int32_t Read(const std::string& stored, const uint8_t* key, slim::XmlDocument& document,
             slim::XmlNode*& root) {
    root = nullptr;
    std::vector<uint8_t> bytes = decoded(stored.c_str());
    if (!twwt::DecryptXXTEA(bytes.data(), bytes.size(), bytes.data(), bytes.size(), key))
        return RESULT_DECRYPT_FAILED;
    // The zero padding after the text is not part of it.
    const size_t length = strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!document.loadFromCopy(reinterpret_cast<const char*>(bytes.data()), length))
        return RESULT_INVALID_INDEX;
    // The root is the first element; other nodes before it, such as a declaration or a comment,
    // are passed over, and its name is not checked. It belongs to the document and must not be
    // used once that is gone.
    for (slim::XmlNode* child : document.children)
        if (child->type == slim::ELEMENT) {
            root = child;
            return RESULT_OK;
        }
    return RESULT_INVALID_INDEX;
}

bool Encode(const std::string& text, const uint8_t* key, std::string& stored) {
    std::vector<uint8_t> bytes(twwt::XXTEAPaddedSize(text.size()));
    if (!twwt::EncryptXXTEA(text.data(), text.size(), bytes.data(), bytes.size(), key)) return false;
    stored.clear();
    return twwt::EncodeBase64(bytes.data(), bytes.size(), stored);
}

// Missing attributes leave the record's fields as they were, except the date, which becomes 0.
void ReadEntry(slim::XmlNode& element, CloudSave& save) {
    if (const char* fileKey = attribute(element, kFileKey)) save.fileKeys.emplace_back(fileKey);
    if (const char* description = attribute(element, kDescription)) save.description = description;
    EntryDate(element, save.date);
    const char* owner = attribute(element, kOwner);
    if (!owner) {
        Log(LOG_MAJOR, "Savegame does not have ID.\n");
        return;
    }
    // A downloaded value may decode to more than the identifier holds: only its first bytes count.
    const std::vector<uint8_t> bytes = decoded(owner);
    // Cleared first, so that a shorter identifier is followed by zeros and not by bytes of an
    // earlier one.
    std::memset(save.owner.bytes, 0, sizeof(save.owner.bytes));
    std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof(save.owner.bytes)), save.owner.bytes);
}

// Only fileKey is stored; the keys collected in save.fileKeys are not written.
void WriteEntry(slim::XmlNode& element, const CloudSave& save, const std::string& fileKey) {
    std::string owner;
    twwt::EncodeBase64(save.owner.bytes, sizeof(save.owner.bytes), owner);
    element.clearAttribute();
    element.addAttribute(kDescription, save.description.c_str());
    element.addAttribute(kFileKey, fileKey.c_str());
    element.addAttribute(kDate, std::to_string(long(save.date)).c_str());
    element.addAttribute(kOwner, owner.c_str());
}

bool EntryDate(slim::XmlNode& element, uint32_t& date) {
    const char* text = attribute(element, kDate);
    date = text ? leadingNumber(text) : 0;
    return text != nullptr;
}

} // namespace cloudindex
} // namespace savemanager
