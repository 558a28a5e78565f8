#include "TiCPP/Document.h"

#include "TiCPP/TrackedDocument.h"

namespace ticpp {

Document::Document() : Document(new detail::TrackedDocument()) {}

Document::Document(detail::TrackedDocument* document) : NodeImp(document, document->documentRecord(), true) {}

void Document::LoadFile(const std::string& path, TiXmlEncoding encoding) {
    TiXmlDocument* document = GetTiXml();
    if (!document) return;
    static_cast<detail::TrackedDocument*>(document)->forgetNodes();
    document->LoadFile(path, encoding);
}

void Document::Parse(const std::string& text, bool required, TiXmlEncoding encoding) {
    TiXmlDocument* document = GetTiXml();
    if (document) document->Parse(text.c_str(), nullptr, encoding);
}

} // namespace ticpp
