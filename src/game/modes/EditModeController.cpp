#include "game/modes/EditModeController.h"

void EditModeController::BeginEdit(const boost::intrusive_ptr<ItemInstance>& item, EditAction action) {
    selectedItem_ = item;
    action_ = item ? action : EA_NONE;
    const boost::intrusive_ptr<lumora::scene::ISceneNode> node = item ? item->GetSceneNodeRef() : nullptr;
    startTransform_ = node ? node->getAbsoluteTransformation() : lumora::core::matrix4();
}
