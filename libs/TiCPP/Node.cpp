/*
 * Navigates the TinyXML tree and hands each result back as a wrapper. A lookup asks its own
 * wrapped node, then passes what it found to wrap, which has the owning document create and keep
 * the wrapper. A call on a destroyed node answers null or an empty value.
 */
#include "TiCPP/Node.h"

#include "TiCPP/Document.h"
#include "TiCPP/Element.h"
#include "TiCPP/TrackedDocument.h"

namespace ticpp {
namespace {

// Null for a null node and for one whose document is not a TrackedDocument.
Node* wrap(TiXmlNode* node) {
    detail::TrackedDocument* document = detail::TrackedDocument::of(node);
    return document ? document->spawn(node) : nullptr;
}

} // namespace

Element* Node::FirstChildElement(bool required) const {
    return FirstChildElement(std::string(), required);
}

// Without this overload a string literal would convert to bool and pick the overload that takes no
// name.
Element* Node::FirstChildElement(const char* name, bool required) const {
    return FirstChildElement(std::string(name ? name : ""), required);
}

Element* Node::FirstChildElement(const std::string& name, bool required) const {
    TiXmlNode* node = GetTiXmlPointer();
    if (!node) return nullptr;
    // The cast holds because spawn chooses the wrapper class by node type, and TinyXML returns
    // only elements here.
    return static_cast<Element*>(
        wrap(name.empty() ? node->FirstChildElement() : node->FirstChildElement(name)));
}

Node* Node::FirstChild() const {
    return FirstChild(std::string(), false);
}

Node* Node::FirstChild(const char* name, bool required) const {
    return FirstChild(std::string(name ? name : ""), required);
}

Node* Node::FirstChild(const std::string& name, bool required) const {
    TiXmlNode* node = GetTiXmlPointer();
    if (!node) return nullptr;
    return wrap(name.empty() ? node->FirstChild() : node->FirstChild(name));
}

Node* Node::NextSibling(const char* name, bool required) const {
    return NextSibling(std::string(name ? name : ""), required);
}

Node* Node::NextSibling(const std::string& name, bool required) const {
    TiXmlNode* node = GetTiXmlPointer();
    if (!node) return nullptr;
    return wrap(name.empty() ? node->NextSibling() : node->NextSibling(name));
}

std::string Node::Value() const {
    const TiXmlNode* node = GetTiXmlPointer();
    return node ? node->ValueStr() : std::string();
}

bool Node::NoChildren() const {
    const TiXmlNode* node = GetTiXmlPointer();
    return !node || node->NoChildren();
}

Element* Node::ToElement() const {
    TiXmlNode* node = GetTiXmlPointer();
    // Makes a further wrapper even when this one is already an Element.
    return node && node->ToElement() ? static_cast<Element*>(wrap(node)) : nullptr;
}

Document* Node::GetDocument(bool required) const {
    TiXmlNode* node = GetTiXmlPointer();
    TiXmlDocument* document = node ? node->GetDocument() : nullptr;
    return static_cast<Document*>(wrap(document));
}

} // namespace ticpp
