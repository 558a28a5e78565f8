/*
 * Creates a script object that starts with a width and height of 1 and answers to the stage and
 * object class ids.
 */
#include "plume/player/Stage.h"

#include "plume/base/String.h"
#include "plume/script/ClassIds.h"

namespace plume {

as_stage::as_stage(Player* player) : ASObject(player) {
    setMember(String("width"), ASValue(1));
    setMember(String("height"), ASValue(1));
}

bool as_stage::is(int classId) const {
    return classId == CLASS_STAGE || classId == CLASS_OBJECT;
}

} // namespace plume
