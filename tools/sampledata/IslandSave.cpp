/*
 * Builds an island from a readable source and writes it as a save block. WriteIslandSave passes
 * each line to readIslandLine, which adds a tile to the tile map or an item or monster to a
 * registry of managers. Once all lines are read, the tiles and then the registry are saved into
 * one archive, whose bytes go to the output file behind their length.
 */
#include "sampledata/IslandSave.h"

#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/world/LandTileMap.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/math/MathUtil.h"
#include "sampledata/DataFile.h"
#include "sampledata/LangFile.h"

#include <sstream>
#include <vector>

namespace sampledata {
namespace {

// Places things on the ground, at height 0, turned about the vertical axis only; the angle is
// converted from degrees to radians.
lumora::core::matrix4 islandPlacement(float x, float z, float degrees) {
    lumora::core::matrix4 transform;
    transform.setRotationRadians(lumora::core::vector3df(0.0f, degrees * lumora::core::DEGTORAD, 0.0f));
    transform.setTranslation(lumora::core::vector3df(x, 0.0f, z));
    return transform;
}

// The stream's state is the one sign of failure: a missing or malformed word sets it, and the
// branches set it themselves for a category or kind they do not know. Nothing is added to the
// island until the line's words have been read.
bool readIslandLine(const SourceLine& line, LandTileMap& tiles, ManagerRegistry& island, std::string& error) {
    std::istringstream words(line.text);
    std::string kind, id, category;
    words >> kind;
    if (kind == "tile") {
        LandTile tile;
        words >> tile.x >> tile.z;
        tile.locked = false;
        if (words) tiles.AddTile(tile);
    } else if (kind == "item") {
        float x = 0, z = 0, degrees = 0;
        words >> id >> category >> x >> z >> degrees;
        const int32_t parsed = ParseBuildingCategory(category);
        if (words && parsed != IC_NONE) {
            // An instance needs a template, so one is made from the line's id and category and
            // registered before the item that uses it.
            auto& templates = island.GetItemManager()->templates;
            auto itemTemplate = ItemTemplate::Create(id);
            itemTemplate->SetName(id);
            itemTemplate->SetCategory(parsed);
            templates.emplace(id, itemTemplate);
            boost::intrusive_ptr<ItemInstance> item(
                new ItemInstance(itemTemplate, islandPlacement(x, z, degrees)));
            island.GetItemManager()->instances.emplace(item->GetName(), item);
        } else {
            // The words themselves may have been read well, so the failure has to be set by hand
            // for the shared check at the end to see it.
            words.setstate(std::ios::failbit);
        }
    } else if (kind == "monster") {
        uint32_t level = 0;
        float x = 0, z = 0;
        words >> id >> level >> x >> z;
        if (words) {
            auto monsterTemplate = MonsterTemplate::Create(id);
            monsterTemplate->SetName(id);
            island.GetMonsterManager()->templates.emplace(id, monsterTemplate);
            // Monster lines have no rotation, so the angle is always 0.
            MonsterInstancePtr monster(new MonsterInstance(monsterTemplate, islandPlacement(x, z, 0.0f)));
            monster->SetEvolutionLevel(level);
            island.GetMonsterManager()->AddInstance(monster);
        }
    } else {
        words.setstate(std::ios::failbit);
    }
    if (words) return true;
    error = "line " + std::to_string(line.number) +
            ": expected tile X Z, item ID CATEGORY X Z ROTATION or monster ID LEVEL X Z";
    return false;
}

} // namespace

bool WriteIslandSave(const std::string& sourcePath, const std::string& outPath, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(sourcePath, lines, error)) return false;
    LandTileMap tiles(nullptr);
    ManagerRegistry island;
    bool read = true;
    // After the first bad line the rest are passed over, which keeps that line's message in the
    // error.
    for (const SourceLine& line : lines)
        if (read) read = readIslandLine(line, tiles, island, error);
    if (read) {
        // Stream 1 as the game's island upload lays it out: the pack list (none needed), then the tiles.
        SaveArchive archive(true);
        // The empty pack list still needs its size of 0 in front of the tiles, and the tiles have
        // to be saved before the registry: the order of these calls is the layout of the block.
        archive.Apply(SaveArchive::Stream1).WriteSize(0);
        tiles.Save(archive);
        island.Save(archive);
        const std::vector<uint8_t> block = archive.SaveToMemory();
        std::string bytes;
        // The file starts with the block's length as four bytes, not counting those four: a block
        // of 300 bytes makes a file of 304.
        PutU32(bytes, uint32_t(block.size()));
        bytes.append(block.begin(), block.end());
        read = WriteBinaryFile(outPath, bytes, error);
    }
    // Reached after a bad line or a failed write as well, so the instances are cleared before the
    // registry is destroyed on each path that created it.
    island.ClearInstances();
    return read;
}

} // namespace sampledata
