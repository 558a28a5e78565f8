#include "game/economy/PlayerProfile.h"

#include "game/data/save/SaveArchive.h"

void PlayerProfile::Save(SaveArchive& archive) const {
    archive.WriteInt(level_).WriteFloat(playedSeconds_);
}

void PlayerProfile::Load(SaveArchive& archive) {
    archive.ReadInt(level_).ReadFloat(playedSeconds_);
}
