#pragma once

#include "lumora/io/IWriteFile.h"

#include <string>
#include <vector>

namespace lumora {
namespace io {

// Writes XML element by element, with tab indentation and escaped text, as UTF-32 little-endian: every
// character is one 4-byte code unit, and the header starts with the byte-order mark. Line breaks are a
// single carriage return. Without a file every operation does nothing.
class CXMLWriter : public virtual IReferenceCounted {
public:
    explicit CXMLWriter(WriteFilePtr file);

    virtual void writeXMLHeader();
    // Attribute pairs with a null name or value are left out. A non-empty element raises the indentation.
    virtual void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attr1Name = nullptr,
                              const wchar_t* attr1Value = nullptr, const wchar_t* attr2Name = nullptr,
                              const wchar_t* attr2Value = nullptr, const wchar_t* attr3Name = nullptr,
                              const wchar_t* attr3Value = nullptr, const wchar_t* attr4Name = nullptr,
                              const wchar_t* attr4Value = nullptr, const wchar_t* attr5Name = nullptr,
                              const wchar_t* attr5Value = nullptr);
    // As many pairs as the shorter vector holds.
    virtual void writeElement(const wchar_t* name, bool empty, const std::vector<std::wstring>& names,
                              const std::vector<std::wstring>& values);
    virtual void writeComment(const wchar_t* comment);
    virtual void writeClosingTag(const wchar_t* name);
    virtual void writeText(const wchar_t* text);
    virtual void writeLineBreak();

private:
    void writeUnits(const std::wstring& text);
    void writeIndentation();
    void openElement(const wchar_t* name);
    void writeAttribute(const wchar_t* name, const wchar_t* value);
    void closeElement(bool empty);

    WriteFilePtr file_;
    int tabs_ = 0;
    bool textWrittenLast_ = false;
};

} // namespace io
} // namespace lumora
