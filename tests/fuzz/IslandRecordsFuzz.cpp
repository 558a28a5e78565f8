// The monsters and items of a saved island, as a friend's island arrives: read into a registry that
// knows the seeds' templates.
#include "FuzzInput.h"
#include "IslandTemplates.h"

#include "game/data/save/SaveArchive.h"
#include "game/monsters/MonsterInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveArchive archive(false);
    if (!archive.LoadFromMemory(data, static_cast<uint32_t>(size))) return 0;
    ManagerRegistry registry;
    fuzzsupport::addIslandTemplates(registry);
    archive.Reset();
    registry.Load(archive);
    for (const auto& entry : registry.GetMonsterManager()->instances)
        static_cast<MonsterInstance*>(entry.second.get())->Initialize();
    registry.ClearInstances();
    return 0;
}
