/*
 * Limits the display tree in depth and in number of objects, and keeps it free of loops. A
 * placement is checked for room first, then for a loop, then for depth, and is refused at the
 * first failure.
 */
#include "plume/display/DisplayDepth.h"

#include "plume/base/Log.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"

namespace plume {

int displayLevel(const Character* character) {
    int level = 0;
    // Null gives 0 and a root 1; the count stops one past the limit, which bounds the climb.
    for (const Character* c = character; c && level <= kMaxDisplayDepth; c = c->getParent())
        ++level;
    return level;
}

bool roomForDisplayObjects(const Character* character) {
    Player* player = character->getPlayer();
    if (!player || player->getDisplayObjectCount() <= kMaxDisplayObjects) return true;
    if (player->firstDisplayObjectRefusal())
        logError("error: a movie shows more than %d display objects; no more are placed\n",
                 kMaxDisplayObjects);
    return false;
}

bool fitsInDisplayTree(const Character* parent, Character* child) {
    if (!roomForDisplayObjects(child)) return false;
    // Ends as the parent's level: under a parent at level 3, a child 2 levels high reaches level
    // 5.
    int level = 0;
    for (const Character* c = parent; c && level <= kMaxDisplayDepth; c = c->getParent(), ++level) {
        if (c != child) continue;
        logError("error: a display object cannot be placed inside itself; character %d is not placed\n",
                 child->getId());
        return false;
    }
    // The tree below `child` keeps within the limit already, so its height is measured in bounded steps.
    if (level + child->getSubtreeHeight() <= kMaxDisplayDepth) return true;
    logError("error: a display object would lie more than %d levels deep; character %d is not placed\n",
             kMaxDisplayDepth, child->getId());
    return false;
}

} // namespace plume
