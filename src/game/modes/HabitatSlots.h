#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora::scene {
class ISceneNode;
}

using SlotList = std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>;

// The monster slots of a habitat's model: the nodes named by constants entry 116, then those of 117.
SlotList FindHabitatSlots(lumora::scene::ISceneNode* model);
// Slots without a child node.
int32_t CountFreeSlots(lumora::scene::ISceneNode* model);
// Whether the slot is the second kind (constants entry 117).
bool IsSecondSlotKind(const lumora::scene::ISceneNode& slot);
