#include "game/monsters/MonsterInstance.h"

#include "engine/templates/EntityTemplate.h"

MonsterInstance::MonsterInstance(std::shared_ptr<EntityTemplate> monsterTemplate)
    : CharacterInstance(kMonsterKind), template_(std::move(monsterTemplate)) {
    if (template_) SetSoundEvents(*template_);
}

MonsterInstance::MonsterInstance(std::shared_ptr<EntityTemplate> monsterTemplate,
                                 const lumora::core::matrix4& transform)
    : CharacterInstance(transform, kMonsterKind), template_(std::move(monsterTemplate)) {
    if (template_) SetSoundEvents(*template_);
}

MonsterInstance::~MonsterInstance() = default;

void MonsterInstance::Initialize() {
    AttachLoadedBehaviours();
}
