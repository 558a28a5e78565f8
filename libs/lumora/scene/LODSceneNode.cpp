/*
 * Switches detail by toggling the visibility of child nodes. The entry tree under root_ describes
 * the levels; once it is filled, attachLevelNodes makes its nodes children. After that, each
 * animation pass asks the selector for a level and, when it changes, shows one cut through the
 * tree. The render tree is built from the same entries.
 */
#include "lumora/scene/LODSceneNode.h"

#include "lumora/core/Timer.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {
namespace {

// Fills a fresh record through the node and appends it to the list.
void appendNodeTree(SRenderTree& list, ISceneNode* node) {
    // A null node still yields an empty record, so the first child of a level record is the level
    // node's place in either case.
    SRenderTree* record = SRenderTree::create();
    if (node) node->buildRenderTree(record);
    list.children.push_back(record);
}

void buildLevelRecord(const SLodNode& entry, SRenderTree& record) {
    record.kind = SRenderTree::ERT_LOD;
    appendNodeTree(record, entry.levelNode.get());
    SRenderTree* finer = SRenderTree::create();
    finer->kind = SRenderTree::ERT_GROUP;
    for (const auto& node : entry.finerNodes)
        appendNodeTree(*finer, node.get());
    for (const SLodNode* child : entry.children) {
        SRenderTree* childRecord = SRenderTree::create();
        buildLevelRecord(*child, *childRecord);
        finer->children.push_back(childRecord);
    }
    record.children.push_back(finer);
}

} // namespace

CLODSceneNode::CLODSceneNode(const boost::intrusive_ptr<ILODSelector>& selector, int32_t id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(),
                 core::vector3df(1.0f, 1.0f, 1.0f)),
      selector_(selector) {}

CLODSceneNode::~CLODSceneNode() {
    // The child entries came from the pool; they go back with their node references.
    for (SLodNode* child : root_.children)
        SLodNode::destroy(child);
}

void CLODSceneNode::attachEntry(const SLodNode& entry) {
    if (entry.levelNode) addChild(entry.levelNode);
    for (const auto& node : entry.finerNodes)
        if (node) addChild(node);
    for (const SLodNode* child : entry.children)
        attachEntry(*child);
}

void CLODSceneNode::attachLevelNodes() {
    // Dropping the old children first lets the call be repeated without attaching nodes twice.
    removeAll();
    attachEntry(root_);
    box_ = root_.levelNode ? root_.levelNode->getAbsoluteBoundingBox() : core::aabbox3df();
}

bool CLODSceneNode::registerPartThroughDelegate(uint32_t part) {
    setChildrenVisible(true);
    return true;
}

void CLODSceneNode::animateAnimators(uint32_t timeMs) {
    updateLevel();
    ISceneNode::animateAnimators(timeMs);
}

void CLODSceneNode::updateLevel() {
    const uint32_t tick = os::Timer::getTickCount();
    if (stamp_ == tick) return;
    CSceneManager* manager = getSceneManager();
    CCameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    const uint32_t level =
        camera && selector_ ? selector_->selectLevel(camera, box_, currentLevel_, -1.0f) : 0;
    // currentLevel_ starts at 0xFFFFFFFF, so level 0 already counts as a change on the first
    // update. The children are hidden before showLevel, which only turns nodes on and grows the
    // emptied box.
    if (level != currentLevel_) {
        const uint32_t levelCount = selector_ ? selector_->getLevelCount() : 1;
        box_.makeEmpty();
        setChildrenVisible(false);
        showLevel(root_, static_cast<int32_t>(levelCount) - 1, level);
        currentLevel_ = level;
    }
    stamp_ = tick;
}

// The root has depth levelCount - 1 and each child entry one less. With three levels, level 2
// shows the root's level node, while level 1 shows the root's finer nodes and its child entries'
// level nodes. At level 0 the root's finer nodes stay shown and the descent goes one entry deeper.
void CLODSceneNode::showLevel(const SLodNode& entry, int32_t depth, uint32_t level) {
    if (depth == static_cast<int32_t>(level)) {
        showNode(entry.levelNode.get());
        return;
    }
    for (const auto& node : entry.finerNodes)
        showNode(node.get());
    for (const SLodNode* child : entry.children)
        showLevel(*child, depth - 1, level);
}

void CLODSceneNode::showNode(ISceneNode* node) {
    if (!node) return;
    node->setVisible(true);
    box_.addInternalBox(node->getAbsoluteBoundingBox());
}

void CLODSceneNode::buildRenderTree(SRenderTree* tree) {
    if (tree) buildLevelRecord(root_, *tree);
}

} // namespace scene
} // namespace lumora
