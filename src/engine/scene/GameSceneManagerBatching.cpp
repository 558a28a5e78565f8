// GameSceneManager, part: the static batch of the island's decor.
#include "engine/scene/GameSceneManager.h"

#include "engine/scene/NodeUserPointer.h"
#include "engine/scene/StaticBatchSegmentRecorder.h"
#include "lumora/scene/BatchCollectingDriver.h"
#include "lumora/scene/BatchSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/scene/SceneNodeWalk.h"
#include "twf/log/Log.h"

#include <cstring>

using lumora::scene::ISceneNode;

namespace {

constexpr char kStaticBatchRootName[] = "staticBatchSceneNode";
constexpr char kBatchNodeName[] = "batchSceneNode";
constexpr char kRebuildLine[] =
    "------------------------------------------------------------------ UpdateBatch\n";
constexpr uint32_t kMergedIndexCapacity = 0x8000;
// Drawn apart from the batch: texture-animated meshes and the moving clouds.
constexpr char kAnimatedUvName[] = "myuv";
constexpr char kCloudsName[] = "mountain_clouds_max";
// The world model's static meshes, which the batch draws instead.
constexpr char kWorldStaticName[] = "mystatic";
constexpr char kWorldName[] = "world_max";

// A null node counts as not named, so callers can pass a parent or grandparent without testing it
// first.
bool isNamed(const ISceneNode* node, const char* name) {
    return node && std::strcmp(node->getName(), name) == 0;
}

// Pre-order over the subtree; visit answers whether to go below the node.
template <class Visit> void walk(ISceneNode* start, Visit&& visit) {
    lumora::scene::SSceneNodeWalker::walk(start, [&](ISceneNode* node) {
        return visit(node) ? lumora::scene::EWalkStep::DESCEND : lumora::scene::EWalkStep::SKIP;
    });
}

// A skinned mesh's buffers lose what the driver attached to them: the batch holds the mesh apart.
void DropDriverData(ISceneNode& node) {
    // A node that is no mesh node casts to null and leaves the mesh null, so the call does nothing
    // for it.
    auto* meshNode = dynamic_cast<lumora::scene::IMeshSceneNode*>(&node);
    const boost::intrusive_ptr<lumora::scene::IMesh> mesh = meshNode ? meshNode->getMesh() : nullptr;
    if (!mesh) return;
    for (uint32_t i = 0; i < mesh->getMeshBufferCount(); ++i)
        if (const boost::intrusive_ptr<lumora::scene::CMeshBuffer> buffer = mesh->getMeshBuffer(i))
            buffer->replaceDriverData(nullptr);
}

} // namespace

// Calling it again takes the old root out of the scene, along with what still hangs below it;
// nothing is moved to the new root, so the decor has to be added again.
bool GameSceneManager::InitStaticBatching() {
    if (staticBatchRoot_) staticBatchRoot_->remove();
    // No pick bits: the root stands for no object of the island.
    staticBatchRoot_ = new lumora::scene::CEmptySceneNode(0);
    staticBatchRoot_->setName(kStaticBatchRootName);
    if (ISceneNode* root = getRootSceneNode()) root->addChild(staticBatchRoot_);
    return true;
}

// Needs InitStaticBatching first: without a root the node is dropped silently. An added node
// enters the batch only at the next UpdateStaticBatch.
void GameSceneManager::AddToStaticBatch(const boost::intrusive_ptr<ISceneNode>& node) {
    if (staticBatchRoot_ && node) staticBatchRoot_->addChild(node);
}

boost::intrusive_ptr<lumora::scene::CBatchSceneNode> GameSceneManager::BuildStaticBatch() {
    // Segment numbers belong to one batch mesh, so the old ones go first, even when a missing
    // driver ends the build here.
    segmentMap_.clear();
    lumora::video::IVideoDriver* driver = getVideoDriver();
    if (!driver) return nullptr;
    boost::intrusive_ptr<lumora::scene::CBatchMesh> mesh = new lumora::scene::CBatchMesh();
    boost::intrusive_ptr<lumora::scene::CBatchSceneNode> node = new lumora::scene::CBatchSceneNode(
        -1, driver, mesh, lumora::video::EBU_DYNAMIC, kMergedIndexCapacity, true, true);
    // Fills segmentMap_ while the compiler runs. The compiler keeps its address, so it is declared
    // before the compiler and destroyed after it.
    StaticBatchSegmentRecorder recorder(segmentMap_);
    // One interleaved dynamic vertex buffer (every attribute in buffer 0), 16-bit indices kept in client
    // memory, option 0.
    lumora::scene::SBatchCompilerSettings settings;
    settings.driver = driver;
    settings.attributeBuffers.fill(0);
    settings.vertexBufferCount = 1;
    settings.vertexUsages = {lumora::video::EBU_DYNAMIC};
    settings.indexUsage = lumora::video::EBU_NONE;
    settings.indexType = lumora::video::EIT_16BIT;
    settings.option = 0;
    settings.segmentCallback = &recorder;
    settings.mesh = mesh;
    settings.node = node.get();
    lumora::scene::CBatchMeshCompiler compiler(settings);
    {
        // The collector holds a pointer to the local compiler and lives only for this block; the
        // group records are sized after it is gone.
        lumora::scene::CBatchCollectingDriver collector(this, *driver);
        collector.getBuilders().push_back(&compiler);
        if (staticBatchRoot_) collector.compile(staticBatchRoot_.get());
    }
    node->setUserData(new NodeUserPointer());
    node->setName(kBatchNodeName);
    node->sizeGroupRecords();
    node->setID(0);
    return node;
}

// Takes the monsters out of the tree so that a rebuild cannot merge them into the static batch.
// Nodes that are null or have no parent are skipped and so not put back later.
void GameSceneManager::DetachMonsterNodes() {
    detachedNodes_.clear();
    if (!monsterNodes_) return;
    for (const boost::intrusive_ptr<ISceneNode>& node : monsterNodes_()) {
        ISceneNode* parent = node ? node->getParent() : nullptr;
        if (!parent) continue;
        // Recorded before remove(), since the parent can no longer be asked of the node
        // afterwards.
        detachedNodes_.emplace_back(parent, node);
        node->remove();
    }
}

void GameSceneManager::ReattachMonsterNodes() {
    for (const auto& detached : detachedNodes_)
        detached.first->addChild(detached.second);
    detachedNodes_.clear();
}

// The order matters: monsters leave, transformations are refreshed, the first walk sets the
// visibility the build needs, the batch is built, the second walk sets the visibility for drawing,
// and the monsters return. Every path returns true, even when no batch could be built.
bool GameSceneManager::UpdateStaticBatch() {
    if (!staticBatchRoot_) return true;
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, kRebuildLine);
    DetachMonsterNodes();
    staticBatchRoot_->refreshAbsolutePosition(true);
    walk(staticBatchRoot_.get(), [](ISceneNode* node) {
        // Tested before the names, so a skinned mesh that is itself texture-animated loses its
        // driver data too.
        if (node->getType() == lumora::scene::ESNT_DATABASE_SKINNED_MESH) DropDriverData(*node);
        if (isNamed(node, kAnimatedUvName)) {
            node->setVisible(false);
            // The children are not visited and keep their own visibility; the second walk stops at
            // the same node.
            return false;
        }
        // Undoes the hiding done by the second walk of the previous rebuild; otherwise the world's
        // static meshes would still be hidden when this batch is built.
        node->setVisible(true);
        if (isNamed(node, kCloudsName)) node->setVisible(false);
        return true;
    });
    if (batchNode_) batchNode_->remove();
    batchNode_ = BuildStaticBatch();
    if (batchNode_ && getRootSceneNode()) getRootSceneNode()->addChild(batchNode_);
    walk(staticBatchRoot_.get(), [](ISceneNode* node) {
        if (isNamed(node, kAnimatedUvName)) {
            node->setVisible(true);
            return false;
        }
        const ISceneNode* parent = node->getParent();
        // The world must be the grandparent: world_max > x > mystatic is hidden, while a mystatic
        // directly under world_max stays visible.
        if (isNamed(node, kWorldStaticName) && parent && isNamed(parent->getParent(), kWorldName))
            node->setVisible(false);
        if (isNamed(node, kCloudsName)) node->setVisible(true);
        return true;
    });
    ReattachMonsterNodes();
    return true;
}

// The model must be the collada root node the segments were filed under; any other node finds no
// entry and nothing changes. A model filed with segments 2 and 5 has both switched.
void GameSceneManager::SetBatchedNodeVisible(const ISceneNode* model, bool visible) {
    const auto found = segmentMap_.find(model);
    if (!batchNode_ || found == segmentMap_.end()) return;
    for (int32_t segment : found->second)
        batchNode_->getBatchMesh()->setSegmentVisible(uint32_t(segment), visible);
}

// Once the pointers are null, UpdateStaticBatch and SetBatchedNodeVisible return early until
// InitStaticBatching makes a new root.
void GameSceneManager::ReleaseStaticBatch() {
    if (staticBatchRoot_) staticBatchRoot_->remove();
    if (batchNode_) batchNode_->remove();
    staticBatchRoot_.reset();
    batchNode_.reset();
    detachedNodes_.clear();
}
