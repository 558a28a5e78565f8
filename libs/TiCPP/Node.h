#pragma once

#include "TiCPP/Base.h"

#include <string>

class TiXmlNode;

namespace ticpp {

class Element;
class Document;

// A node of a document's tree. Every wrapper these operations return belongs to the wrapped node's
// document and is freed with it: callers never delete it. Names compare byte for byte with the
// node's value; the empty name matches any node. The required flags add no error path: a lookup
// that finds nothing answers null.
class Node : public Base {
public:
    virtual TiXmlNode* GetTiXmlPointer() const = 0;

    Element* FirstChildElement(bool required = true) const;
    Element* FirstChildElement(const std::string& name, bool required = true) const;
    Element* FirstChildElement(const char* name, bool required = true) const;

    // The first child of any kind whose value is the name, wrapped for its kind.
    Node* FirstChild() const;
    Node* FirstChild(const std::string& name, bool required = true) const;
    Node* FirstChild(const char* name, bool required = true) const;

    // The next sibling whose value is the name; others in between are skipped.
    Node* NextSibling(const std::string& name, bool required = true) const;
    Node* NextSibling(const char* name, bool required = true) const;

    std::string Value() const;
    bool NoChildren() const;

    // Null when this node is not an element.
    Element* ToElement() const;
    // The document holding this node; null when it is in none.
    Document* GetDocument(bool required = true) const;
};

} // namespace ticpp
