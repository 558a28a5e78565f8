/*
 * Implements the tree's nodes and attributes: their texts, the lookups by name and the release of
 * whole subtrees. Each text is a pointer paired with an ownership flag, and copyText and freeText
 * keep the two in step. A node owns the attributes and children in its lists and deletes them with
 * itself, while its parent pointer is only a link back.
 */
#include "SlimXml/XmlNode.h"

#include "SlimXml/Check.h"

#include <cstring>

namespace slim {
namespace {

// Stands in for a missing text so that readers need no null test. It is not heap memory, so a text
// pointing here must have its flag false.
const char kEmpty[] = "";

// Frees an owned text and leaves the shared empty text in its place.
void freeText(const char*& text, bool& owned) {
    if (owned) delete[] text;
    text = kEmpty;
    owned = false;
}

void copyText(const char*& text, bool& owned, const char* source) {
    freeText(text, owned);
    // A null source leaves the empty text set by freeText.
    if (!source) return;
    const size_t length = std::strlen(source);
    char* copy = new char[length + 1];
    std::memcpy(copy, source, length + 1);
    text = copy;
    owned = true;
}

} // namespace

XmlAttribute::XmlAttribute() : name(kEmpty), value(kEmpty), ownsName(false), ownsValue(false) {}

XmlAttribute::~XmlAttribute() {
    freeText(name, ownsName);
    freeText(value, ownsValue);
}

void XmlAttribute::setName(const char* text) {
    copyText(name, ownsName, text);
}

void XmlAttribute::setValue(const char* text) {
    copyText(value, ownsValue, text);
}

XmlNode::XmlNode(int32_t nodeType, XmlNode* parentNode)
    : name(kEmpty), value(kEmpty), ownsName(false), ownsValue(false), type(nodeType), parent(parentNode) {}

XmlNode::~XmlNode() {
    clearAttribute();
    clearChild();
    freeText(name, ownsName);
    freeText(value, ownsValue);
}

void XmlNode::setName(const char* text) {
    copyText(name, ownsName, text);
}

void XmlNode::setValue(const char* text) {
    copyText(value, ownsValue, text);
}

XmlNode* XmlNode::findChild(const char* childName) {
    // The position is thrown away; use findFirstChild to go on to further matches.
    NodeIterator iterator;
    return findFirstChild(childName, iterator);
}

// Leaves the iterator on the match, where findNextChild resumes, or at the end when there is none.
// Keep that child in the list between the two calls, since removing it invalidates the iterator.
XmlNode* XmlNode::findFirstChild(const char* childName, NodeIterator& iterator) {
    SLIM_CHECK(childName, "name != NULL");
    for (iterator = children.begin(); iterator != children.end(); ++iterator) {
        SLIM_CHECK(*iterator, "child != NULL");
        if (std::strcmp((*iterator)->name, childName) == 0) return *iterator;
    }
    return nullptr;
}

XmlNode* XmlNode::findNextChild(const char* childName, NodeIterator& iterator) {
    SLIM_CHECK(childName, "name != NULL");
    // Advancing past the end is undefined, so a finished search stays finished and gives null
    // again.
    if (iterator == children.end()) return nullptr;
    for (++iterator; iterator != children.end(); ++iterator) {
        SLIM_CHECK(*iterator, "child != NULL");
        if (std::strcmp((*iterator)->name, childName) == 0) return *iterator;
    }
    return nullptr;
}

// Returns the first match; addAttribute does not look for duplicates, so a later one of the same
// name stays hidden.
XmlAttribute* XmlNode::findAttribute(const char* attributeName) {
    SLIM_CHECK(attributeName, "name != NULL");
    for (XmlAttribute* attribute : attributes) {
        SLIM_CHECK(attribute, "attribute != NULL");
        if (std::strcmp(attribute->name, attributeName) == 0) return attribute;
    }
    return nullptr;
}

XmlNode* XmlNode::addChild(const char* childName, int32_t childType) {
    if (childType != ELEMENT && childType != COMMENT) return nullptr;
    auto* child = new XmlNode(childType, this);
    // With a null name the child keeps the empty, unowned text, and the parser can then point
    // `name` into its buffer.
    if (childName) child->setName(childName);
    children.push_back(child);
    return child;
}

XmlAttribute* XmlNode::addAttribute(const char* attributeName, const char* attributeValue) {
    auto* attribute = new XmlAttribute();
    if (attributeName) attribute->setName(attributeName);
    if (attributeValue) attribute->setValue(attributeValue);
    attributes.push_back(attribute);
    return attribute;
}

void XmlNode::clearAttribute() {
    for (XmlAttribute* attribute : attributes) {
        SLIM_CHECK(attribute, "attribute != NULL");
        delete attribute;
    }
    attributes.clear();
}

void XmlNode::clearChild() {
    // Without recursion, whatever the depth: each node's children are taken over before it goes.
    NodeList pending;
    pending.swap(children);
    while (!pending.empty()) {
        XmlNode* child = pending.front();
        pending.pop_front();
        SLIM_CHECK(child, "child != NULL");
        // The grandchildren move to the queue before the delete, so the child's destructor finds
        // an empty list. A chain 1000 deep is thus freed one node at a time at constant stack
        // depth.
        pending.splice(pending.end(), child->children);
        delete child;
    }
}

} // namespace slim
