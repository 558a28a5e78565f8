#pragma once

#include "TiCPP/NodeImp.h"

#include <string>

namespace ticpp {

// A document owns its whole tree. A new document holds the only reference to a new empty tree;
// copies share the tree and keep it alive; the last one to go destroys the tree together with
// every wrapper obtained from it.
class Document : public NodeImp<TiXmlDocument> {
public:
    Document();
    Document(const Document&) = default;
    Document& operator=(const Document&) = default;

    // Reads the file as TinyXML's own file reading does and replaces the tree. Success is not
    // reported: a missing or broken file leaves whatever TinyXML built, and a text nested deeper
    // than TinyXML can take leaves the tree empty, with the document's error set. Wrappers of the
    // replaced tree are freed.
    void LoadFile(const std::string& path, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    // Parses the text into the document; errors are not reported and the flag changes nothing. A
    // text nested too deeply is not parsed and sets the document's error.
    void Parse(const std::string& text, bool required = true,
               TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

private:
    friend class detail::TrackedDocument;
    Document(TiXmlDocument* document, RefRecord* record) : NodeImp(document, record, false) {}
    explicit Document(detail::TrackedDocument* document);
};

} // namespace ticpp
