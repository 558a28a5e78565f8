#pragma once

#include <cstdint>

namespace lumora {
namespace scene {

class ISceneNode;

// Receives, from a node's enumerateParts, each renderable part of the node that the culler should
// test or register.
struct SCullingProcess {
    virtual ~SCullingProcess() = default;
    virtual void operator()(ISceneNode* node, uint32_t part) = 0;
};

} // namespace scene
} // namespace lumora
