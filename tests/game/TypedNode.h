#pragma once

#include "lumora/scene/EmptySceneNode.h"

#include <cstdint>

namespace gametest {

// An empty node that reports the given engine node type.
class TypedNode : public lumora::scene::CEmptySceneNode {
public:
    explicit TypedNode(uint32_t type) : CEmptySceneNode(0), type_(type) {}
    uint32_t getType() const override { return type_; }

private:
    uint32_t type_;
};

} // namespace gametest
