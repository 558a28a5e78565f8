#include "TiCPP/Document.h"

#include "TiCPP/ElementNesting.h"
#include "TiCPP/TrackedDocument.h"

#include <fstream>
#include <iterator>

namespace ticpp {
namespace {

// TinyXML's own file reading turns "\r\n" and a lone '\r' into '\n' and stops at a zero byte.
std::string withUnixLineEnds(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] != '\r') {
            text.push_back(bytes[i]);
            continue;
        }
        text.push_back('\n');
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    return text;
}

// A text nested too deeply is refused with TinyXML's general error and leaves the tree as it was.
void parseBounded(TiXmlDocument& document, const std::string& text, TiXmlEncoding encoding) {
    const std::string padded = detail::paddedForParsing(text);
    if (detail::deepestElementNesting(padded.c_str(), encoding, detail::kMaxElementNesting) >
        detail::kMaxElementNesting) {
        document.ClearError();
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, encoding);
        return;
    }
    document.Parse(padded.c_str(), nullptr, encoding);
}

} // namespace

Document::Document() : Document(new detail::TrackedDocument()) {}

Document::Document(detail::TrackedDocument* document) : NodeImp(document, document->documentRecord(), true) {}

void Document::LoadFile(const std::string& path, TiXmlEncoding encoding) {
    TiXmlDocument* document = GetTiXml();
    if (!document) return;
    static_cast<detail::TrackedDocument*>(document)->forgetNodes();
    document->SetValue(path);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        document->ClearError();
        document->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return;
    }
    document->Clear();
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    parseBounded(*document, withUnixLineEnds(bytes), encoding);
}

void Document::Parse(const std::string& text, bool required, TiXmlEncoding encoding) {
    TiXmlDocument* document = GetTiXml();
    if (document) parseBounded(*document, text, encoding);
}

} // namespace ticpp
