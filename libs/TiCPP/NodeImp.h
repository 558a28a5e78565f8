#pragma once

#include "TiCPP/Node.h"

#include <tinyxml.h>

namespace ticpp {

// A wrapper of one TinyXML node kind. A wrapper handed out by a navigation call is held by its
// node's entry in the document's wrapper table and holds no reference itself, so that it never
// keeps its own document alive; a wrapper the caller makes (a new document, or a copy of any
// wrapper) holds one reference to the wrapped object's record.
template <class T> class NodeImp : public Node {
public:
    ~NodeImp() override { release(); }

    TiXmlBase* GetBasePointer() const override { return GetTiXml(); }
    TiXmlNode* GetTiXmlPointer() const override { return GetTiXml(); }

    // Null once the wrapped object has been destroyed.
    T* GetTiXml() const { return record_ && record_->object ? node_ : nullptr; }

protected:
    NodeImp(T* node, RefRecord* record, bool counted) : record_(record), node_(node), counted_(counted) {}
    NodeImp(const NodeImp& other) : Node(other), record_(other.record_), node_(other.node_), counted_(true) {
        addReference();
    }
    // Re-point: drop the current reference, take over the other's object and add a reference.
    NodeImp& operator=(const NodeImp& other) {
        if (this == &other) return *this;
        release();
        record_ = other.record_;
        node_ = other.node_;
        counted_ = true;
        addReference();
        return *this;
    }

    RefRecord* record() const { return record_; }

private:
    void addReference() {
        if (record_) ++record_->count;
    }
    // The last reference to a record frees it, and first the object it still wraps (a document,
    // with its whole tree).
    void release() {
        if (!counted_ || !record_) return;
        RefRecord* record = record_;
        record_ = nullptr;
        if (--record->count > 0) return;
        delete record->object;
        delete record;
    }

    RefRecord* record_;
    T* node_;
    bool counted_;
};

namespace detail {
class TrackedDocument;
} // namespace detail

class Declaration : public NodeImp<TiXmlDeclaration> {
    friend class detail::TrackedDocument;
    Declaration(TiXmlDeclaration* node, RefRecord* record) : NodeImp(node, record, false) {}
};

class Text : public NodeImp<TiXmlText> {
    friend class detail::TrackedDocument;
    Text(TiXmlText* node, RefRecord* record) : NodeImp(node, record, false) {}
};

class Comment : public NodeImp<TiXmlComment> {
    friend class detail::TrackedDocument;
    Comment(TiXmlComment* node, RefRecord* record) : NodeImp(node, record, false) {}
};

} // namespace ticpp
