#pragma once

#include "lumora/scene/ISceneNode.h"

namespace lumora {
namespace scene {

// The grouping node: no content of its own, a unit box. The scene root and many game nodes derive
// from it.
class CEmptySceneNode : public ISceneNode {
public:
    explicit CEmptySceneNode(int32_t id);

    void render(uint32_t part) override {}
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    uint32_t getType() const override { return ESNT_EMPTY; }
    boost::intrusive_ptr<ISceneNode> clone() override;

protected:
    // The base members and the box of the source, for subclasses' clones.
    void cloneEmptyMembers(CEmptySceneNode* source);
    void setBoundingBox(const core::aabbox3df& box) { box_ = box; }

private:
    core::aabbox3df box_;
};

} // namespace scene
} // namespace lumora
