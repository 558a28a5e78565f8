#pragma once

#include "engine/save/SaveArchive.h"
#include "game/monsters/MonsterInstance.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/ArchiveReadBack.h"

#include <memory>

namespace gametest {

// The monster written to stream 2 and read back into a new monster of the template on a node of its
// own; empty when the record does not read back.
inline MonsterInstancePtr roundTrip(MonsterInstance& monster, const std::shared_ptr<MonsterTemplate>& kind) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream2);
    monster.Save(archive);
    SaveArchive reading(false);
    testsupport::ReadBack(archive, 2, SaveArchive::Stream2, reading);
    const MonsterInstancePtr loaded(new MonsterInstance(kind));
    loaded->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    loaded->Load(reading);
    return reading.HasReadError() ? nullptr : loaded;
}

} // namespace gametest
