#pragma once

#include "game/data/items/ItemInstance.h"
#include "lumora/math/Matrix4.h"

#include <boost/intrusive_ptr.hpp>

// The home island's item editing, as far as the rest of the game asks about it: the item being edited
// and the transform its node had when the edit began.
class EditModeController {
public:
    // What the edit does with its item.
    enum EditAction : int32_t { EA_NONE = 0, EA_BUY = 1, EA_MOVE = 2, EA_FROM_BAG = 3 };

    // Selects the item and keeps its node's absolute transformation (identity without a node).
    void BeginEdit(const boost::intrusive_ptr<ItemInstance>& item, EditAction action = EA_MOVE);
    // Drops the selection; the kept transform stays until the next edit.
    void EndEdit() {
        selectedItem_.reset();
        action_ = EA_NONE;
    }
    EditAction GetEditAction() const { return action_; }
    // A bought item or one from the bag that is still being put down: not on the island yet.
    bool IsItemBeingPlaced(const ItemInstance* item) const {
        return item && item == selectedItem_.get() && (action_ == EA_BUY || action_ == EA_FROM_BAG);
    }

    // Empty outside an edit.
    const boost::intrusive_ptr<ItemInstance>& GetSelectedItem() const { return selectedItem_; }
    const lumora::core::matrix4& GetStartTransform() const { return startTransform_; }

private:
    boost::intrusive_ptr<ItemInstance> selectedItem_;
    lumora::core::matrix4 startTransform_;
    EditAction action_ = EA_NONE;
};
