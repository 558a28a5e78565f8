#include "plume/movie/BitmapCharacter.h"

#include "plume/script/ClassIds.h"

namespace plume {

BitmapCharacter::BitmapCharacter(Player* player, BitmapInfo* bitmap)
    : CharacterDef(player), bitmap_(bitmap) {}

bool BitmapCharacter::is(int classId) const {
    return classId == CLASS_BITMAP_CHARACTER || CharacterDef::is(classId);
}

void BitmapCharacter::getBound(Rect* bound) const {
    *bound = Rect();
    if (!bitmap_) return;
    bound->xMax = float(bitmap_->getWidth());
    bound->yMax = float(bitmap_->getHeight());
}

} // namespace plume
