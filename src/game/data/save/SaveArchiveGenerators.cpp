// SaveArchive, part: coin makers' generators, stored by reference.
#include "engine/save/SaveArchive.h"
#include "game/behaviors/GeneratorBehavior.h"

SaveArchive& SaveArchive::WriteGenerator(const GeneratorBehavior& generator) {
    return WriteObject(&generator);
}

// The static_cast relies on the class name passed to ReadNewObjectOf. The returned pointer owns
// the object; a null object gives a null pointer.
std::shared_ptr<GeneratorBehavior> SaveArchive::ReadGenerator() {
    SaveableObject* object = nullptr;
    ReadNewObjectOf(GeneratorBehavior::kClassName, object);
    return std::shared_ptr<GeneratorBehavior>(static_cast<GeneratorBehavior*>(object));
}
