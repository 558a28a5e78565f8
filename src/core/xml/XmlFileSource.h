#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the XML data files are read from. By default: once the application has its engine, through
// the engine's file system (the mounted archives, then the plain files); before that, plain files from
// the caches folder "../Library/Caches/", then "./data/", then the path as given.
class XmlFileSource {
public:
    virtual ~XmlFileSource() = default;
    // The whole file; false when it cannot be opened.
    virtual bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) = 0;
};

// Null goes back to the default. The source must outlive its use.
void SetXmlFileSource(XmlFileSource* source);
XmlFileSource& GetXmlFileSource();
