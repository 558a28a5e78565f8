#pragma once

#include "lumora/scene/ILODSelector.h"
#include "lumora/scene/LodNode.h"

namespace lumora {
namespace scene {

// Shows a model at one of several detail levels through ordinary child nodes: the nodes of the level
// its selector chooses are made visible and every other child hidden, at most once per clock tick. It
// draws nothing itself; its children are culled and drawn as any other nodes.
class CLODSceneNode : public ISceneNode {
public:
    CLODSceneNode(const boost::intrusive_ptr<ILODSelector>& selector, int32_t id);
    ~CLODSceneNode() override;

    // Makes every level visible at once.
    bool registerPartThroughDelegate(uint32_t part) override;
    // The level update, then the node's animators.
    void animateAnimators(uint32_t timeMs) override;
    // Each level record lists the level node's tree, then a group of what replaces it at finer levels.
    void buildRenderTree(SRenderTree* tree) override;
    // The union of the world boxes of the nodes shown for the current level.
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    uint32_t getType() const override { return ESNT_LOD; }
    // This kind of node is not cloned.
    boost::intrusive_ptr<ISceneNode> clone() override { return nullptr; }

    // The builder fills the tree in place, taking child entries from SLodNode::create.
    SLodNode& getRootEntry() { return root_; }
    // Once the tree is filled: every node of every entry becomes a child, depth first, and the box that
    // of the root entry's level node.
    void attachLevelNodes();

    ILODSelector* getSelector() const { return selector_.get(); }
    // 0xFFFFFFFF until the first level update.
    uint32_t getCurrentLevel() const { return currentLevel_; }

private:
    void updateLevel();
    void showLevel(const SLodNode& entry, int32_t depth, uint32_t level);
    void showNode(ISceneNode* node);
    void attachEntry(const SLodNode& entry);

    boost::intrusive_ptr<ILODSelector> selector_;
    SLodNode root_;
    core::aabbox3df box_;
    uint32_t currentLevel_ = 0xFFFFFFFF;
    uint32_t stamp_ = 0xFFFFFFFF;
};

} // namespace scene
} // namespace lumora
