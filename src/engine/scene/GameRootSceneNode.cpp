/*
 * Keeps a process-wide list of the live game roots and applies pausing and pose holding to them. A
 * root enters the list in its constructor and leaves it in its destructor, so the plain pointers
 * in it stay valid without keeping a root alive. The two functions at the end walk the list and
 * reach only the roots that exist at that moment; one made later is not touched.
 */
#include "engine/scene/GameRootSceneNode.h"

#include "core/memory/GameNew.h"
#include "lumora/collada/ModularSkinnedMesh.h"
#include "lumora/collada/SkinnedMesh.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeFlags.h"
#include "lumora/scene/SceneNodeTypes.h"


namespace {

std::list<GameRootSceneNode*>& rootNodes() {
    static std::list<GameRootSceneNode*> list;
    return list;
}

constexpr char kStaticPartsNode[] = "mystatic";

// Only meshes skinned on the processor have a pose to hold.
void holdPose(lumora::scene::IMesh* mesh, bool value) {
    if (auto* skinned = dynamic_cast<lumora::collada::CSkinnedMesh*>(mesh)) {
        if (skinned->isProcessorSkinning()) skinned->setStaticSkinning(value);
    } else if (auto* modular = dynamic_cast<lumora::collada::CModularSkinnedMesh*>(mesh)) {
        if (modular->isSoftwareSkinned()) modular->setStaticSkinning(value);
    }
}

} // namespace

// The iterator is kept because a std::list iterator stays valid while other roots come and go, so
// the destructor can erase its own entry without a search.
GameRootSceneNode::GameRootSceneNode(const lumora::collada::CColladaDatabase& database, int32_t id)
    : CRootSceneNode(database, id), listed_(rootNodes().insert(rootNodes().end(), this)) {}

boost::intrusive_ptr<lumora::collada::CRootSceneNode>
GameRootSceneNode::Create(const lumora::collada::CColladaDatabase& database) {
    return GAME_NEW GameRootSceneNode(database);
}

GameRootSceneNode::~GameRootSceneNode() {
    rootNodes().erase(listed_);
}

const std::list<GameRootSceneNode*>& GameRootSceneNode::GetRootNodes() {
    return rootNodes();
}

void GameRootSceneNode::animateAnimators(uint32_t timeMs) {
    if (throttle_.Decide(static_cast<float>(timeMs)))
        CRootSceneNode::animateAnimators(throttle_.TakeWholeMilliseconds());
}

void GameRootSceneNode::SetStaticSkinning(bool value) {
    const boost::intrusive_ptr<lumora::scene::ISceneNode> parts = getSceneNodeFromName(kStaticPartsNode);
    if (!parts) return;
    lumora::scene::ISceneNode::NodeList found;
    parts->getSceneNodesFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH, found);
    parts->getSceneNodesFromType(lumora::scene::ESNT_DATABASE_MODULAR_MESH, found);
    // A node that is no mesh node is skipped here; a mesh node without a mesh is ignored in
    // holdPose, where casting null gives null.
    for (const auto& node : found)
        if (auto* meshNode = dynamic_cast<lumora::scene::IMeshSceneNode*>(&*node))
            holdPose(meshNode->getMesh().get(), value);
}

void SetStaticSkinningOfRootNodes(bool value) {
    for (GameRootSceneNode* root : GameRootSceneNode::GetRootNodes())
        root->SetStaticSkinning(value);
}

void PauseAnimatedNodes(bool pause) {
    const int32_t mode = pause ? GameRootSceneNode::EAM_DEFERRED : GameRootSceneNode::EAM_IMMEDIATE;
    const uint32_t culling = pause ? lumora::scene::EAC_FRUSTUM_BOX : lumora::scene::EAC_OFF;
    // Nothing called in this loop may destroy the root it is on, since that would erase the list
    // entry being walked.
    for (GameRootSceneNode* root : GameRootSceneNode::GetRootNodes()) {
        root->setAnimationMode(mode);
        // The root keeps a culling mode of its own beside the node's.
        root->setAutomaticCulling(0, culling);
        // The qualified name picks the node's version; an unqualified call would repeat the one
        // above.
        root->lumora::scene::ISceneNode::setAutomaticCulling(0, culling);
    }
}
