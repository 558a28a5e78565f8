#pragma once

// Writes a player's save file as the program does, through the save-game manager, for runs that start
// from a save the test made. The program links the game, so the blocks come from its own code.
#include "SaveBlocks.h"

#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "online/cloudsave/SaveGameManager.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace programtest {

// The streams of the save file in the folder, deciphered with the key; false when one does not read.
inline bool readSaveStreams(const std::string& file, const std::string& key, SaveArchive& archive) {
    for (uint32_t i = 0; i < archive.GetStreamCount(); ++i) {
        const std::string stream = block(file, i, key);
        if (stream.empty() && i == 0) return false;
        archive.SetStreamData(i, reinterpret_cast<const uint8_t*>(stream.data()), uint32_t(stream.size()));
    }
    archive.Reset();
    return true;
}

// The archive's streams as the save file of the documents folder (a path ending in "/"), enciphered
// with the 16-byte key; the save it replaces becomes the backup. False when the manager refuses it.
inline bool writeSaveFile(const std::string& documents, const std::string& name, const std::string& key,
                          const SaveArchive& archive) {
    if (key.size() != 16) return false;
    twf::Globals::create(0, nullptr);
    twf::Fs fs;
    fs.setDocumentsPath(documents.c_str());
    uint8_t bytes[16];
    std::memcpy(bytes, key.data(), sizeof(bytes));
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    manager->SetUserKey(bytes);
    bool written = manager->BeginSaving(name) == savemanager::RESULT_OK;
    for (uint32_t i = 0; written && i < archive.GetStreamCount(); ++i)
        written = manager->WriteBuffer(archive.GetStreamData(i), archive.GetStreamSize(i)) ==
                  savemanager::RESULT_OK;
    written = written && manager->EndSaving("", false, nullptr, nullptr) == savemanager::RESULT_OK;
    savemanager::SaveGameManager::DestroyInstance();
    return written;
}

// The streams of the save file of the documents folder; false when they do not read.
inline bool readSaveFile(const std::string& documents, const std::string& name, const std::string& key,
                         SaveArchive& save) {
    std::ifstream in(documents + name, std::ios::binary);
    return readSaveStreams(std::string(std::istreambuf_iterator<char>(in), {}), key, save);
}

// The save file of the documents folder with its island's records (streams 2 and 3) taken from the
// records, written again with the key; false when it does not read or is refused.
inline bool replaceIslandRecords(const std::string& documents, const std::string& name,
                                 const std::string& key, const SaveArchive& records) {
    SaveArchive save(false);
    if (!readSaveFile(documents, name, key, save)) return false;
    for (uint32_t stream : {2u, 3u})
        save.SetStreamData(stream, records.GetStreamData(stream), records.GetStreamSize(stream));
    return writeSaveFile(documents, name, key, save);
}

// The save file of the documents folder with the campaign's index of stream 1 set, written again with
// the key; false when stream 1 is not laid out as a new game's or the save is refused.
inline bool replaceCampaignIndex(const std::string& documents, const std::string& name,
                                 const std::string& key, uint32_t index) {
    SaveArchive save(false);
    if (!readSaveFile(documents, name, key, save)) return false;
    std::string stream(reinterpret_cast<const char*>(save.GetStreamData(1)), save.GetStreamSize(1));
    const IslandRecords records = islandRecordsOf(stream);
    if (!records.read) return false;
    for (size_t i = 0; i < 4; ++i)
        stream[records.campaignIndexAt + i] = char(index >> (8 * i));
    save.SetStreamData(1, reinterpret_cast<const uint8_t*>(stream.data()), uint32_t(stream.size()));
    return writeSaveFile(documents, name, key, save);
}

// The save file of the documents folder with the player's coins (the soft balance of stream 5) set,
// written again with the key; false when it does not read or is refused.
inline bool replaceCoins(const std::string& documents, const std::string& name, const std::string& key,
                         int32_t coins) {
    SaveArchive save(false);
    if (!readSaveFile(documents, name, key, save)) return false;
    PlayerProfile profile;
    profile.Load(save.Apply(SaveArchive::Stream5));
    if (save.HasReadError()) return false;
    profile.softAccount.SetBalance(coins);
    profile.Save(save.Apply(SaveArchive::ClearStream));
    return writeSaveFile(documents, name, key, save);
}

// The sample monster template as a save knows it: by its id alone.
constexpr char kSampleMonsterId[] = "MONSTER_DRAKE";
// A grown monster of the sample, and open ground of a bought tile of the sample island to stand it on.
constexpr uint32_t kAdultLevel = 2;
const lumora::core::vector3df kAdultPlace(-6.0f, 0.0f, 6.0f);

inline std::shared_ptr<MonsterTemplate> sampleMonsterTemplate() {
    const auto kind = MonsterTemplate::Create("drake");
    kind->SetName(kSampleMonsterId);
    return kind;
}

// Adds a monster of the template, at its level and place, to the island.
inline void addMonster(ManagerRegistry& island, const std::shared_ptr<MonsterTemplate>& kind, uint32_t level,
                       const lumora::core::vector3df& place) {
    lumora::core::matrix4 transform;
    transform.setTranslation(place);
    MonsterInstancePtr monster(new MonsterInstance(kind, transform));
    monster->SetEvolutionLevel(level);
    island.GetMonsterManager()->AddInstance(monster);
}

// Island records (streams 2 and 3) of monsters of the sample template, each at its level and place,
// and no items.
inline void writeSampleMonsters(const std::vector<std::pair<uint32_t, lumora::core::vector3df>>& monsters,
                                SaveArchive& records) {
    ManagerRegistry island;
    const auto kind = sampleMonsterTemplate();
    island.GetMonsterManager()->templates.emplace(kSampleMonsterId, kind);
    for (const auto& [level, place] : monsters)
        addMonster(island, kind, level, place);
    island.Save(records);
    island.ClearInstances();
}

// The island's records in place of those of the save file of the documents folder (a path ending in
// "/"), its instances cleared after; false when the save does not read or is refused.
inline bool replaceIsland(ManagerRegistry& island, const std::string& documents, const std::string& name,
                          const std::string& key) {
    SaveArchive records(true);
    island.Save(records);
    island.ClearInstances();
    return replaceIslandRecords(documents, name, key, records);
}

// In place of the island of the save file of the documents folder (a path ending in "/"), an island of
// one monster of the sample template at its level and place, which `prepare` gives its behaviours
// (the template at hand); false when the save does not read or is refused.
inline bool
replaceIslandWithOneMonster(uint32_t level, const lumora::core::vector3df& place,
                            const std::function<void(MonsterInstance&, MonsterTemplate&)>& prepare,
                            const std::string& documents, const std::string& name, const std::string& key) {
    ManagerRegistry island;
    const auto kind = sampleMonsterTemplate();
    island.GetMonsterManager()->templates.emplace(kSampleMonsterId, kind);
    addMonster(island, kind, level, place);
    for (const auto& entry : island.GetMonsterManager()->instances)
        if (auto* monster = dynamic_cast<MonsterInstance*>(entry.second.get())) prepare(*monster, *kind);
    return replaceIsland(island, documents, name, key);
}

// The monsters of a save file's island, as "TEMPLATE LEVEL" in order; {"unreadable"} when the file or
// its island does not read.
inline std::vector<std::string> savedSampleMonsters(const std::string& file, const std::string& key) {
    SaveArchive save(false);
    if (!readSaveStreams(file, key, save)) return {"unreadable"};
    ManagerRegistry island;
    island.GetMonsterManager()->templates.emplace(kSampleMonsterId, sampleMonsterTemplate());
    island.Load(save);
    if (save.HasReadError()) return {"unreadable"};
    std::vector<std::string> found;
    for (const auto& entry : island.GetMonsterManager()->instances) {
        const auto* monster = static_cast<const MonsterInstance*>(entry.second.get());
        found.push_back(monster->GetTemplate()->GetName() + " " +
                        std::to_string(monster->GetEvolutionLevel()));
    }
    island.ClearInstances();
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace programtest
