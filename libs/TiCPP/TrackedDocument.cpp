/*
 * Keeps a table from each wrapped TinyXML object to its reference record and the wrappers handed
 * out for it. spawn fills it as nodes are reached, forgetNodes empties it except for the document,
 * and the destructor releases every entry before the base class deletes the nodes.
 */
#include "TiCPP/TrackedDocument.h"

#include "TiCPP/Document.h"
#include "TiCPP/Element.h"

namespace ticpp::detail {

TrackedDocument::TrackedDocument() : documentRecord_(new RefRecord(this)) {
    // Entered at once, so that entryFor finds this record and never makes a second one for the
    // document.
    entries_[this].record = documentRecord_;
}

TrackedDocument::~TrackedDocument() {
    for (auto& [key, entry] : entries_)
        release(key, entry);
}

// Frees the node's wrappers, last handed out first, marks its record dead and drops the node's
// own reference. The document's record belongs to its holders, who are releasing it right now.
void TrackedDocument::release(const TiXmlBase* key, Entry& entry) {
    while (!entry.spawned.empty())
        entry.spawned.pop_back();
    entry.record->object = nullptr;
    // With one caller's copy alive the count goes from 2 to 1: the record stays, the copy sees a
    // null object, and its release frees the record.
    if (key != this && --entry.record->count == 0) delete entry.record;
}

void TrackedDocument::forgetNodes() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first == this) {
            ++it;
            continue;
        }
        release(it->first, it->second);
        it = entries_.erase(it);
    }
}

TrackedDocument::Entry& TrackedDocument::entryFor(TiXmlNode* node) {
    Entry& entry = entries_[node];
    if (!entry.record) entry.record = new RefRecord(node);
    return entry;
}

// Each call makes a new wrapper, even for a node wrapped before; they gather in the entry until it
// is released.
Node* TrackedDocument::spawn(TiXmlNode* node) {
    if (!node) return nullptr;
    Entry& entry = entryFor(node);
    Node* wrapper = nullptr;
    switch (node->Type()) {
    case TiXmlNode::TINYXML_DOCUMENT:
        wrapper = new Document(node->ToDocument(), entry.record);
        break;
    case TiXmlNode::TINYXML_ELEMENT:
        wrapper = new Element(node->ToElement(), entry.record);
        break;
    case TiXmlNode::TINYXML_COMMENT:
        wrapper = new Comment(node->ToComment(), entry.record);
        break;
    case TiXmlNode::TINYXML_TEXT:
        wrapper = new Text(node->ToText(), entry.record);
        break;
    case TiXmlNode::TINYXML_DECLARATION:
        wrapper = new Declaration(node->ToDeclaration(), entry.record);
        break;
    default:
        return nullptr;
    }
    entry.spawned.emplace_back(wrapper);
    return wrapper;
}

TrackedDocument* TrackedDocument::of(const TiXmlNode* node) {
    const TiXmlDocument* document = node ? node->GetDocument() : nullptr;
    // The cast gives null for a plain TiXmlDocument, which has no table.
    return const_cast<TrackedDocument*>(dynamic_cast<const TrackedDocument*>(document));
}

} // namespace ticpp::detail
