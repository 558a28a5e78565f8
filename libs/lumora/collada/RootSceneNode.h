#pragma once

#include "lumora/scene/EmptySceneNode.h"

namespace lumora {
namespace collada {

// The root of a model made from the scene database. While its walk-in flag is clear, the scene's
// animation pass animates the root but leaves the model's subtree to the root's own pass, which
// runs when the root registers for drawing.
class CRootSceneNode : public scene::CEmptySceneNode {
public:
    explicit CRootSceneNode(int32_t id) : CEmptySceneNode(id) {}

    bool registerPart(uint32_t part) override;
    uint32_t getType() const override { return scene::ESNT_DATABASE_ROOT; }
    boost::intrusive_ptr<scene::ISceneNode> clone() override;

    bool getWalkIn() const { return walkIn_; }
    void setWalkIn(bool walkIn) { walkIn_ = walkIn; }
    // The time, in milliseconds, the model's own pass animates with.
    uint32_t getTime() const { return time_; }
    void setTime(uint32_t timeMs) { time_ = timeMs; }

private:
    bool walkIn_ = false;
    uint32_t time_ = 0;
};

} // namespace collada
} // namespace lumora
