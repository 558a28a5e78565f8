/*
 * Makes instances of a definition through its Player and runs the class a script registered for
 * them. The registered function is held weakly, so it has to be alive when an instance is
 * constructed.
 */
#include "plume/display/CharacterDef.h"

#include "plume/display/GenericCharacter.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASFunction.h"
#include "plume/script/CallMethod.h"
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

void CharacterDef::setRegisteredClass(const ASValue& value) {
    registeredClass_ = value.toFunction();
}

// The prototype is set before the constructor runs, so that the script code already finds the
// class's methods on the instance. The constructor gets no arguments and its result is dropped.
// False leaves the instance untouched.
bool CharacterDef::constructInstanceClass(Character* instance) {
    Player* player = getPlayer();
    ASFunction* constructor = registeredClass_.get();
    if (!player || player->isAS3() || !constructor) return false;
    instance->setPrototype(constructor->getPrototype());
    ASEnvironment env(player);
    ASValue result;
    call_method(&result, ASValue(static_cast<ASObject*>(constructor)), &env,
                ASValue(static_cast<ASObject*>(instance)), 0, env.stackSize() - 1, "<constructor>");
    return true;
}

} // namespace plume
