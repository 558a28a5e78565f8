#pragma once

#include "core/cipher/EncipheredText.h"
#include "core/xml/XmlDocumentCache.h"
#include "core/xml/XmlFileSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// XML data files held in memory, enciphered with the data-file key as the game's files are; counts
// the reads of each path. Installed while it lives; the document cache is emptied when it goes.
class EncipheredXmlFiles : public XmlFileSource {
public:
    EncipheredXmlFiles() { SetXmlFileSource(this); }
    ~EncipheredXmlFiles() override {
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }
    EncipheredXmlFiles(const EncipheredXmlFiles&) = delete;
    EncipheredXmlFiles& operator=(const EncipheredXmlFiles&) = delete;

    void Put(const std::string& path, const std::string& text) {
        files[path] = EncipherText(text, DataFileKey());
    }
    void PutBytes(const std::string& path, std::vector<uint8_t> bytes) { files[path] = std::move(bytes); }

    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        ++reads[path];
        const auto found = files.find(path);
        if (found == files.end()) return false;
        bytes = found->second;
        return true;
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, int> reads;
};

} // namespace testsupport
