// Seeds of the save readers: save files written by the save manager and save archives written by the
// archive itself, with the damaged headers that once made them allocate or write past a block.
#include "SeedFolders.h"

#include "IslandTemplates.h"
#include "SaveKey.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/data/save/SaveArchive.h"
#include "game/data/save/SaveCodec.h"
#include "game/monsters/MonsterInstance.h"
#include "online/cloudsave/SaveGameManager.h"
#include "support/ByteEdits.h"
#include "support/FsSandbox.h"

#include <vector>

namespace fuzzseeds {
namespace {

// A save file of the buffers, written by the manager into a documents folder of its own.
std::string saveFileOf(const std::vector<std::string>& buffers) {
    const testsupport::FsSandbox sandbox;
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    manager->SetUserKey(fuzzsupport::kSaveKey);
    manager->BeginSaving("save.dat");
    for (const std::string& buffer : buffers)
        manager->WriteBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()));
    manager->EndSaving("debug", false, nullptr, nullptr);
    savemanager::SaveGameManager::DestroyInstance();
    return sandbox.read("Documents/save.dat");
}

void writeSaveFileSeeds(const SeedFolders& folders) {
    folders.seed("save_file", "three-buffers", saveFileOf({"first", std::string(5000, 'x'), ""}));
    folders.seed("save_file", "one-buffer", saveFileOf({"island: 3 monsters, 12 coins"}));
    // About 3 MB that zlib cannot shrink, claiming 3.2 GB and 4 GB of plain bytes.
    const std::string large = saveFileOf({testsupport::noiseBytes(3u << 20, 12345)});
    folders.regression("save_file", "claims-three-gigabytes", testsupport::withLE32(large, 0, 0xC0000000u));
    folders.regression("save_file", "claims-four-gigabytes", testsupport::withLE32(large, 0, 0xFFFFFFFFu));
}

std::string encoded(std::string bytes, bool (*step)(uint8_t*&, uint32_t&)) {
    uint32_t length = static_cast<uint32_t>(bytes.size());
    uint8_t* block = new uint8_t[length + 1];
    std::copy(bytes.begin(), bytes.end(), block);
    step(block, length);
    std::string out(reinterpret_cast<const char*>(block), length);
    delete[] block;
    return out;
}

void writeSaveArchiveSeeds(const SeedFolders& folders) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1).WriteUInt(3).WriteString("isle").WritePooledString("monster");
    archive.Apply(SaveArchive::Stream2).WriteInt(-5).WriteFloat(1.5f).WritePooledString("monster");
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    archive.Apply(SaveArchive::Stream3).WriteMatrix(identity).WriteBool(true).WriteTime(1600000000);
    const std::vector<uint8_t> saved = archive.SaveToMemory();
    folders.seed("save_archive", "streams", std::string(saved.begin(), saved.end()));
    // A real zlib stream, then filler up to 4.2 MB, claiming 0xFFFFFFFF plain bytes: once a zero-byte
    // block that zlib inflated into.
    constexpr uint32_t kPacked = 4200000;
    std::string block = encoded(std::string(1 << 20, 'z'), SaveCodec::Compress);
    block.resize(8 + kPacked, '\0');
    block = testsupport::withLE32(testsupport::withLE32(block, 0, 0xFFFFFFFFu), 4, kPacked);
    folders.regression("save_archive", "claims-four-gigabytes", encoded(block, SaveCodec::Encrypt));
}

// An island of two monsters and a habitat as the registry saves it; then the same with a monster count
// of 2^31 - 1.
void writeIslandRecordSeeds(const SeedFolders& folders) {
    ManagerRegistry registry;
    fuzzsupport::addIslandTemplates(registry);
    const auto drake =
        std::dynamic_pointer_cast<MonsterTemplate>(registry.GetMonsterManager()->templates.at("drake01"));
    for (int i = 0; i < 2; ++i)
        registry.GetMonsterManager()->AddInstance(new MonsterInstance(drake));
    // The second monster an adult whose controller has given it a need: behaviours by reference.
    const auto adult =
        static_cast<MonsterInstance*>(registry.GetMonsterManager()->instances.rbegin()->second.get());
    adult->SetEvolutionLevel(MonsterTemplate::ADULT_1);
    adult->AddBehaviour(AdultAIControllerBehaviour::Create());
    adult->Update(0.0f);
    registry.GetItemManager()->CreateInstance("hut01", lumora::core::matrix4());
    SaveArchive archive(true);
    registry.Save(archive);
    const std::vector<uint8_t> saved = archive.SaveToMemory();
    folders.seed("island_records", "island", std::string(saved.begin(), saved.end()));
    archive.Apply(SaveArchive::Stream2).Apply(SaveArchive::ClearStream).WriteInt(0x7FFFFFFF);
    const std::vector<uint8_t> huge = archive.SaveToMemory();
    folders.regression("island_records", "huge-monster-count", std::string(huge.begin(), huge.end()));
    adult->RemoveAllBehaviours();
    registry.ClearInstances();
}

} // namespace

void writeSaveSeeds(const SeedFolders& folders) {
    writeSaveFileSeeds(folders);
    writeSaveArchiveSeeds(folders);
    writeIslandRecordSeeds(folders);
}

} // namespace fuzzseeds
