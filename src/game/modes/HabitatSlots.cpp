/*
 * Finds a habitat model's slot nodes by two configured names and answers questions about them.
 * Each call searches again, so the results follow children added or removed since.
 */
#include "game/modes/HabitatSlots.h"

#include "core/constants/ConstantsTable.h"
#include "lumora/scene/ISceneNode.h"

SlotList FindHabitatSlots(lumora::scene::ISceneNode* model) {
    SlotList slots;
    if (!model) return slots;
    for (ConstantId name : {ConstantId::HabitatSlotNodeA, ConstantId::HabitatSlotNodeB}) {
        const std::string& slotName = ConstantsTable::GetInstance().Get(name).GetString();
        // A kind without a configured name is skipped; the other is still searched.
        if (slotName.empty()) continue;
        lumora::scene::ISceneNode::NodeList found;
        model->getSceneNodesFromName(slotName.c_str(), found);
        slots.insert(slots.end(), found.begin(), found.end());
    }
    return slots;
}

int32_t CountFreeSlots(lumora::scene::ISceneNode* model) {
    int32_t free = 0;
    // A null model gives an empty list and so zero free slots.
    for (const auto& slot : FindHabitatSlots(model))
        if (slot->getChildren().empty()) ++free;
    return free;
}

bool IsSecondSlotKind(const lumora::scene::ISceneNode& slot) {
    return ConstantsTable::GetInstance().Get(ConstantId::HabitatSlotNodeB).GetString() == slot.getName();
}
