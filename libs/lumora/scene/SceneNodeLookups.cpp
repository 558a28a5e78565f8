// ISceneNode, part: finding nodes in a subtree by id, name, type, scope and unique id.
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneNodeWalk.h"

#include <strings.h>

namespace lumora {
namespace scene {
namespace {

// The first node of the subtree that matches, with a reference for the caller.
template <class Match> boost::intrusive_ptr<ISceneNode> findFirst(ISceneNode* start, Match match) {
    // Stays null when the walk ends without a match, and the caller then gets an empty pointer.
    ISceneNode* found = nullptr;
    SSceneNodeWalker::walk(start, [&](ISceneNode* node) {
        if (!match(node)) return EWalkStep::DESCEND;
        found = node;
        return EWalkStep::STOP;
    });
    return boost::intrusive_ptr<ISceneNode>(found);
}

// The result is the number of nodes visited, not of matches: a subtree of ten nodes with two
// matches answers 10 and appends 2. Matches go after whatever the list already holds, as it is not
// cleared.
template <class Match> uint32_t collect(ISceneNode* start, ISceneNode::NodeList& out, Match match) {
    return SSceneNodeWalker::walk(start, [&](ISceneNode* node) {
        if (match(node)) out.emplace_back(node);
        return EWalkStep::DESCEND;
    });
}

// Letter case is ignored, so "Hull" equals "hull". A null text matches nothing, not even another
// null, so nodes without a name are never found by a null search.
bool sameText(const char* a, const char* b) {
    return a && b && strcasecmp(a, b) == 0;
}

bool typeMatches(const ISceneNode* node, uint32_t type) {
    return type == ESNT_ANY || node->getType() == type;
}

} // namespace

// The search starts with this node itself and goes depth first. With duplicate names a parent wins
// over its descendants, and an earlier sibling's whole subtree comes before a later sibling.
boost::intrusive_ptr<ISceneNode> ISceneNode::getSceneNodeFromName(const char* name) {
    return findFirst(this, [name](ISceneNode* node) { return sameText(node->getName(), name); });
}

boost::intrusive_ptr<ISceneNode> ISceneNode::getSceneNodeFromUID(const char* uid) {
    return findFirst(this, [uid](ISceneNode* node) { return sameText(node->getUID(), uid); });
}

boost::intrusive_ptr<ISceneNode> ISceneNode::getSceneNodeFromScopeID(const char* scopeId) {
    return findFirst(this, [scopeId](ISceneNode* node) { return sameText(node->getScopeID(), scopeId); });
}

// ESNT_ANY matches at once, so it answers this node.
boost::intrusive_ptr<ISceneNode> ISceneNode::getSceneNodeFromType(uint32_t type) {
    return findFirst(this, [type](ISceneNode* node) { return typeMatches(node, type); });
}

// Nothing here requires ids to be unique; of several nodes with the same id, the first in walk
// order is returned.
boost::intrusive_ptr<ISceneNode> ISceneNode::getSceneNodeFromId(int32_t id) {
    return findFirst(this, [id](ISceneNode* node) { return node->getID() == id; });
}

uint32_t ISceneNode::getSceneNodesFromType(uint32_t type, NodeList& out) {
    return collect(this, out, [type](ISceneNode* node) { return typeMatches(node, type); });
}

uint32_t ISceneNode::getSceneNodesFromName(const char* name, NodeList& out) {
    return collect(this, out, [name](ISceneNode* node) { return sameText(node->getName(), name); });
}

} // namespace scene
} // namespace lumora
