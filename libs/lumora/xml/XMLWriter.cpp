/*
 * Turns calls for elements, text and comments into XML and sends it straight to the file, keeping
 * no tree. Text, comments and attribute values pass through escape, names go out as given, and
 * writeUnits turns the characters into bytes. Two pieces of state link the calls: tabs_, the depth
 * of open elements, and textWrittenLast_, which decides whether a closing tag is indented. The
 * caller writes the header first, pairs each non-empty element with a closing tag and asks for
 * line breaks itself.
 */
#include "lumora/xml/XMLWriter.h"

namespace lumora {
namespace io {
namespace {

struct SEscape {
    wchar_t character;
    const wchar_t* entity;
};

// No other character is escaped, the apostrophe included.
const SEscape kEscapes[] = {{L'&', L"&amp;"},  {L'<', L"&lt;"},   {L'>', L"&gt;"},
                            {L'"', L"&quot;"}, {L'\n', L"&#10;"}, {L'\r', L"&#13;"}};

// The result is a new string, so the ampersand of an entity just added is not escaped a second
// time.
std::wstring escape(const wchar_t* text) {
    std::wstring escaped;
    for (; *text; ++text) {
        const SEscape* found = nullptr;
        for (const SEscape& entry : kEscapes)
            if (entry.character == *text) found = &entry;
        if (found)
            escaped += found->entity;
        else
            escaped += *text;
    }
    return escaped;
}

} // namespace

CXMLWriter::CXMLWriter(WriteFilePtr file) : file_(std::move(file)) {}

// Each character goes out low byte first: '<' (0x3C) becomes 3C 00 00 00. The bytes are gathered
// so that one text makes one write.
void CXMLWriter::writeUnits(const std::wstring& text) {
    if (!file_ || text.empty()) return;
    std::string bytes;
    bytes.reserve(text.size() * 4);
    for (wchar_t c : text) {
        const auto unit = static_cast<uint32_t>(c);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
    file_->write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void CXMLWriter::writeXMLHeader() {
    if (!file_) return;
    const unsigned char mark[4] = {0xFF, 0xFE, 0x00, 0x00};
    file_->write(mark, 4);
    writeUnits(L"<?xml version=\"1.0\"?>");
    writeLineBreak();
    textWrittenLast_ = false;
}

void CXMLWriter::writeIndentation() {
    // An unmatched closing tag takes tabs_ below zero; cast to size_t, that would ask for an
    // enormous string.
    if (tabs_ > 0) writeUnits(std::wstring(static_cast<size_t>(tabs_), L'\t'));
}

void CXMLWriter::openElement(const wchar_t* name) {
    writeIndentation();
    writeUnits(std::wstring(L"<") + name);
}

void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value) {
    if (!name || !value) return;
    writeUnits(std::wstring(L" ") + name + L"=\"" + escape(value) + L"\"");
}

void CXMLWriter::closeElement(bool empty) {
    if (empty) {
        writeUnits(L" />");
    } else {
        writeUnits(L">");
        ++tabs_;
    }
    textWrittenLast_ = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name,
                              const wchar_t* attr1Value, const wchar_t* attr2Name, const wchar_t* attr2Value,
                              const wchar_t* attr3Name, const wchar_t* attr3Value, const wchar_t* attr4Name,
                              const wchar_t* attr4Value, const wchar_t* attr5Name,
                              const wchar_t* attr5Value) {
    if (!file_ || !name) return;
    openElement(name);
    writeAttribute(attr1Name, attr1Value);
    writeAttribute(attr2Name, attr2Value);
    writeAttribute(attr3Name, attr3Value);
    writeAttribute(attr4Name, attr4Value);
    writeAttribute(attr5Name, attr5Value);
    closeElement(empty);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const std::vector<std::wstring>& names,
                              const std::vector<std::wstring>& values) {
    if (!file_ || !name) return;
    openElement(name);
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        writeAttribute(names[i].c_str(), values[i].c_str());
    closeElement(empty);
}

void CXMLWriter::writeComment(const wchar_t* comment) {
    if (!file_ || !comment) return;
    // Escaping replaces each '>', so a comment end inside the text cannot close the comment early.
    writeUnits(L"<!--" + escape(comment) + L"-->");
    textWrittenLast_ = true;
}

void CXMLWriter::writeClosingTag(const wchar_t* name) {
    if (!file_ || !name) return;
    // Lowered before the indentation is written, so that the tag stands as deep as its opening
    // tag: opened at depth 1, content at 2, closed at 1.
    --tabs_;
    // After text the closing tag follows on the same line.
    if (!textWrittenLast_) writeIndentation();
    writeUnits(std::wstring(L"</") + name + L">");
    textWrittenLast_ = false;
    file_->flush();
}

void CXMLWriter::writeText(const wchar_t* text) {
    if (!file_ || !text) return;
    writeUnits(escape(text));
    textWrittenLast_ = true;
}

void CXMLWriter::writeLineBreak() {
    writeUnits(L"\r");
}

} // namespace io
} // namespace lumora
