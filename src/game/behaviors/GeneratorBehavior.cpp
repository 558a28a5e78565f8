#include "game/behaviors/GeneratorBehavior.h"

#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"

namespace {

const ClassRegistration registration(GeneratorBehavior::kClassName,
                                     [] { return static_cast<SaveableObject*>(GAME_NEW GeneratorBehavior); });

} // namespace

void GeneratorBehavior::Save(SaveArchive& archive) const {
    archive.WriteInt(stored_);
}

void GeneratorBehavior::Load(SaveArchive& archive) {
    archive.ReadInt(stored_);
}

int32_t GeneratorBehavior::Collect() {
    const int32_t collected = stored_;
    stored_ = 0;
    return collected;
}
