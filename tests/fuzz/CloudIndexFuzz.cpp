// The cloud saves' index ("TOC.XML") as the save manager reads and rewrites it: the input as the stored
// form (Base64 of the enciphered text), then the input as the text itself, stored with the key. Each
// entry is read with its date, the first one rewritten, the index written back and stored again.
#include "FuzzInput.h"

#include "SlimXml/XmlDocument.h"
#include "online/cloudsave/CloudIndex.h"
#include "online/cloudsave/CloudSave.h"

#include <string>

namespace {

constexpr uint8_t kIndexKey[16] = {'c', 'l', 'o', 'u', 'd', 'i', 'n', 'd',
                                   'e', 'x', 'f', 'u', 'z', 'z', 'k', 'y'};

void ReadIndex(const std::string& stored) {
    slim::XmlDocument document;
    slim::XmlNode* root = nullptr;
    if (savemanager::cloudindex::Read(stored, kIndexKey, document, root) != 0) return;
    slim::XmlNode* first = nullptr;
    savemanager::CloudSave save;
    for (slim::XmlNode* child : root->children) {
        if (child->type != slim::ELEMENT) continue;
        uint32_t date = 0;
        savemanager::cloudindex::EntryDate(*child, date);
        savemanager::cloudindex::ReadEntry(*child, save);
        if (!first) first = child;
    }
    if (first) savemanager::cloudindex::WriteEntry(*first, save, "key1");
    std::string again;
    savemanager::cloudindex::Encode(document.save(), kIndexKey, again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzzsupport::inputText(data, size);
    ReadIndex(input);
    std::string stored;
    if (savemanager::cloudindex::Encode(input, kIndexKey, stored)) ReadIndex(stored);
    return 0;
}
