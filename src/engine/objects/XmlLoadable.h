#pragma once

#include <string>

// An object that reads itself from an XML file.
class XmlLoadable {
public:
    virtual ~XmlLoadable() = default;
    virtual void LoadXml(const std::string& fileName) = 0;

protected:
    XmlLoadable() = default;
    XmlLoadable(const XmlLoadable&) = default;
    XmlLoadable& operator=(const XmlLoadable&) = default;
};
