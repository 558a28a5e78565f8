#pragma once

#include "core/cipher/EncipheredText.h"
#include "core/xml/XmlDocumentCache.h"
#include "core/xml/XmlFileSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gametest {

// Data files held in memory, enciphered with the data-file key as the game's files are.
class EncipheredFiles : public XmlFileSource {
public:
    void Put(const std::string& path, const std::string& text) {
        files[path] = EncipherText(text, DataFileKey());
    }
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        const auto found = files.find(path);
        if (found == files.end()) return false;
        bytes = found->second;
        return true;
    }
    std::map<std::string, std::vector<uint8_t>> files;
};

// The files read as the XML data files while they live; the document cache is emptied when they go.
class InstalledEncipheredFiles : public EncipheredFiles {
public:
    InstalledEncipheredFiles() { SetXmlFileSource(this); }
    ~InstalledEncipheredFiles() override {
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }
    InstalledEncipheredFiles(const InstalledEncipheredFiles&) = delete;
    InstalledEncipheredFiles& operator=(const InstalledEncipheredFiles&) = delete;
};

// Plain-text files read as the XML files while they live, for readers that take files as they are.
class InstalledPlainFiles : public XmlFileSource {
public:
    InstalledPlainFiles() { SetXmlFileSource(this); }
    ~InstalledPlainFiles() override { SetXmlFileSource(nullptr); }
    InstalledPlainFiles(const InstalledPlainFiles&) = delete;
    InstalledPlainFiles& operator=(const InstalledPlainFiles&) = delete;

    void Put(const std::string& path, const std::string& text) { files[path] = text; }
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        const auto found = files.find(path);
        if (found == files.end()) return false;
        bytes.assign(found->second.begin(), found->second.end());
        return true;
    }
    std::map<std::string, std::string> files;
};

} // namespace gametest
