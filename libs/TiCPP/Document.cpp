/*
 * Builds the root wrapper over a new tracked tree and fills that tree from a file or a string.
 * Both ways end in ParseBounded; loading first frees the node wrappers and clears the old tree,
 * while Parse does neither.
 */
#include "TiCPP/Document.h"

#include "TiCPP/BoundedParse.h"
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
        // Takes the pair as one line end: "a\r\nb\rc" gives "a\nb\nc".
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    return text;
}

} // namespace

Document::Document() : Document(new detail::TrackedDocument()) {}

// The new record already counts one reference, which this wrapper takes over, so none is added.
Document::Document(detail::TrackedDocument* document) : NodeImp(document, document->documentRecord(), true) {}

void Document::LoadFile(const std::string& path, TiXmlEncoding encoding) {
    TiXmlDocument* document = GetTiXml();
    if (!document) return;
    // Entries are keyed by node address: a new node placed at an old address would otherwise pick
    // up the old node's record.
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
    ParseBounded(*document, withUnixLineEnds(bytes), detail::kMaxElementNesting, encoding);
}

void Document::Parse(const std::string& text, bool required, TiXmlEncoding encoding) {
    TiXmlDocument* document = GetTiXml();
    if (document) ParseBounded(*document, text, detail::kMaxElementNesting, encoding);
}

} // namespace ticpp
