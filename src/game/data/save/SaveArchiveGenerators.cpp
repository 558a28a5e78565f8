// SaveArchive, part: coin makers' generators, stored by reference.
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/save/SaveArchive.h"

SaveArchive& SaveArchive::WriteGenerator(const GeneratorBehavior& generator) {
    return WriteObject(&generator);
}

std::shared_ptr<GeneratorBehavior> SaveArchive::ReadGenerator() {
    SaveableObject* object = nullptr;
    ReadNewObjectOf(GeneratorBehavior::kClassName, object);
    return std::shared_ptr<GeneratorBehavior>(static_cast<GeneratorBehavior*>(object));
}
