#pragma once

#include <cstdint>
#include <string>

namespace slim {
struct XmlDocument;
struct XmlNode;
} // namespace slim

namespace savemanager {

struct CloudSave;

// The index of one account's cloud saves ("TOC.XML"): an XML text with a root "TOC" and one "File"
// element per save, stored as Base64 of the text zero-padded and enciphered with the index key.
namespace cloudindex {

// 0, -6 when the text does not decipher, -9 when it does not parse or has no root element.
int32_t Read(const std::string& stored, const uint8_t* key, slim::XmlDocument& document,
             slim::XmlNode*& root);
// The stored form of the text; false when it cannot be enciphered.
bool Encode(const std::string& text, const uint8_t* key, std::string& stored);

// A record of the element's attributes: its storage key appended to the record's keys.
void ReadEntry(slim::XmlNode& element, CloudSave& save);
// Replaces the element's attributes with the save's, under the storage key.
void WriteEntry(slim::XmlNode& element, const CloudSave& save, const std::string& fileKey);
// The leading decimal digits of the element's "Date"; false without one.
bool EntryDate(slim::XmlNode& element, uint32_t& date);

} // namespace cloudindex
} // namespace savemanager
