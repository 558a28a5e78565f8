#pragma once

#include "TiCPP/NodeImp.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace ticpp::detail {

// A TinyXML document that keeps, beside its nodes, what the wrapper layer needs of each: the
// node's reference record and the wrappers handed out for it. Debian's TinyXML has no room for
// them inside its objects, so they live in this side table and are freed with the document.
class TrackedDocument : public TiXmlDocument {
public:
    TrackedDocument();
    ~TrackedDocument() override;
    TrackedDocument(const TrackedDocument&) = delete;
    TrackedDocument& operator=(const TrackedDocument&) = delete;

    RefRecord* documentRecord() const { return documentRecord_; }

    // A new wrapper of the node's kind, held by this table; null for a kind without a wrapper.
    Node* spawn(TiXmlNode* node);
    // Frees the entries of every node but the document itself, before TinyXML replaces the tree.
    void forgetNodes();

    // The tracked document holding the node; null when it is in none.
    static TrackedDocument* of(const TiXmlNode* node);

private:
    struct Entry {
        RefRecord* record;
        std::vector<std::unique_ptr<Node>> spawned;
    };

    Entry& entryFor(TiXmlNode* node);
    void release(const TiXmlBase* key, Entry& entry);

    RefRecord* documentRecord_;
    std::unordered_map<const TiXmlBase*, Entry> entries_;
};

} // namespace ticpp::detail
