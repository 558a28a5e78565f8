#pragma once

#include "game/data/items/ItemInstance.h"
#include "lumora/math/Matrix4.h"

#include <boost/intrusive_ptr.hpp>

// The home island's item editing, as far as the rest of the game asks about it: the item being edited
// and the transform its node had when the edit began.
class EditModeController {
public:
    // Selects the item and keeps its node's absolute transformation (identity without a node).
    void BeginEdit(const boost::intrusive_ptr<ItemInstance>& item);
    // Drops the selection; the kept transform stays until the next edit.
    void EndEdit() { selectedItem_.reset(); }

    // Empty outside an edit.
    const boost::intrusive_ptr<ItemInstance>& GetSelectedItem() const { return selectedItem_; }
    const lumora::core::matrix4& GetStartTransform() const { return startTransform_; }

private:
    boost::intrusive_ptr<ItemInstance> selectedItem_;
    lumora::core::matrix4 startTransform_;
};
