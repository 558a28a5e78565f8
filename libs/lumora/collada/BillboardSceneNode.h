#pragma once

#include "lumora/collada/SceneNode.h"

namespace lumora {
namespace collada {

// A database node whose record carries billboard data ('daeb'); its record's billboard data stays
// loaded with it.
class CBillboardSceneNode : public CSceneNode {
public:
    using CSceneNode::CSceneNode;

    uint32_t getType() const override { return scene::ESNT_DATABASE_BILLBOARD; }
};

} // namespace collada
} // namespace lumora
