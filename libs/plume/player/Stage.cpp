#include "plume/player/Stage.h"

#include "plume/base/String.h"
#include "plume/script/ClassIds.h"

namespace plume {

ASStage::ASStage(Player* player) : ASObject(player) {
    setMember(String("width"), ASValue(1));
    setMember(String("height"), ASValue(1));
}

bool ASStage::is(int classId) const {
    return classId == CLASS_STAGE || classId == CLASS_OBJECT;
}

} // namespace plume
