#include "plume/display/CharacterDef.h"

#include "plume/display/GenericCharacter.h"
#include "plume/player/Player.h"
#include "plume/script/ClassIds.h"

namespace plume {

CharacterDef::CharacterDef(Player* player) : player_(player) {}

CharacterDef::~CharacterDef() = default;

bool CharacterDef::is(int classId) const {
    return classId == CLASS_CHARACTER_DEF;
}

Character* CharacterDef::createCharacterInstance(Character* parent, int id) {
    Player* player = getPlayer();
    return player ? player->createGenericCharacter(this, parent, id) : nullptr;
}

} // namespace plume
