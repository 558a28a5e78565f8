#pragma once

#include <cstdint>
#include <list>

namespace slim {

enum NodeType : int32_t { DOCUMENT = 0, ELEMENT = 1, COMMENT = 2 };

// Texts are never null. A text that points into a parsed buffer is not owned; a text set by a
// caller is copied into an array the object owns.
struct XmlAttribute {
    XmlAttribute();
    ~XmlAttribute();
    XmlAttribute(const XmlAttribute&) = delete;
    XmlAttribute& operator=(const XmlAttribute&) = delete;

    void setName(const char* text);
    void setValue(const char* text);

    const char* name;
    const char* value;
    bool ownsName;
    bool ownsValue;
};

struct XmlNode;
using AttributeList = std::list<XmlAttribute*>;
using NodeList = std::list<XmlNode*>;
using NodeIterator = NodeList::iterator;

// An element (name and text content), a comment (its text in `name`) or the document. Callers read
// and write the fields directly.
struct XmlNode {
    explicit XmlNode(int32_t nodeType = ELEMENT, XmlNode* parentNode = nullptr);
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    void setName(const char* text);
    void setValue(const char* text);

    // Exact byte comparison of names; a null name is a caller error that stops the program.
    XmlNode* findChild(const char* childName);
    XmlNode* findFirstChild(const char* childName, NodeIterator& iterator);
    XmlNode* findNextChild(const char* childName, NodeIterator& iterator);
    XmlAttribute* findAttribute(const char* attributeName);

    // Appends an element or a comment (other types: null, nothing added); a given name is copied.
    XmlNode* addChild(const char* childName, int32_t childType);
    XmlAttribute* addAttribute(const char* attributeName, const char* attributeValue);
    void clearAttribute();
    void clearChild();

    const char* name;
    const char* value;
    bool ownsName;
    bool ownsValue;
    int32_t type;
    AttributeList attributes;
    XmlNode* parent;
    NodeList children;
};

} // namespace slim
