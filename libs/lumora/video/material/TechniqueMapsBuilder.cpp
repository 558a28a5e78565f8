/*
 * Turns the scopes and rules of a technique-map document into remap tables for the renderer
 * manager. beginTables fixes the row length, selectTable creates the table of a map and group
 * pair, addRule overwrites bytes in the tables in scope, and finish hands the result over. Until
 * finish the rows live in the builder, while names go straight into the manager's tables. The free
 * functions at the end open the input and run one builder over it.
 */
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/TechniqueMapsReader.h"
#include "lumora/xml/XMLReader.h"

namespace lumora {
namespace video {

uint32_t CTechniqueMapsBuilder::getCount(uint32_t kind) {
    return manager_->getTechniqueMaps().getCount(kind);
}

int32_t CTechniqueMapsBuilder::getOrAddID(uint32_t kind, const std::string& name) {
    return manager_->getTechniqueMaps().getOrAddID(kind, name);
}

void CTechniqueMapsBuilder::clearNames(uint32_t kind) {
    manager_->getTechniqueMaps().clearNames(kind);
}

// The driver's map is reset before the rows go away. The row length taken here sizes the tables
// made later, so this has to run before selectTable.
void CTechniqueMapsBuilder::beginTables() {
    driver_->setTechniqueMap(CTechniqueMapTables::kNone);
    manager_->getTechniqueMaps().clearTables();
    rowLength_ = manager_->assignTechniqueMapOffsets();
}

// A pair met again keeps its table with the rules applied so far. A new table starts as the
// identity, so techniques without a rule stay themselves: a renderer at offset 3 with 2 techniques
// gets 0 and 1 in bytes 3 and 4.
void CTechniqueMapsBuilder::selectTable(const SMapGroupKey& key) {
    auto found = tables_.find(key);
    if (found == tables_.end()) {
        std::vector<uint8_t> identity(rowLength_);
        for (uint16_t id : manager_->getRendererIDsByName()) {
            const int32_t offset = manager_->getTechniqueMapOffset(id);
            const CMaterialRenderer* renderer = manager_->getRenderer(id);
            if (offset < 0 || !renderer) continue;
            for (uint8_t t = 0; t < renderer->getTechniqueCount(); ++t)
                identity[size_t(offset) + t] = t;
        }
        found = tables_.emplace(key, std::move(identity)).first;
    }
    // A map declaration passes group 0 while no group is in scope, so that table is created
    // without becoming current.
    if (key == SMapGroupKey(currentMap_, currentGroup_)) currentTable_ = found;
}

void CTechniqueMapsBuilder::leaveTable(uint32_t kind) {
    currentTable_ = tables_.end();
}

// A selected table is the sole target. Otherwise a wildcard reaches the tables that exist by now,
// so a table created later starts without the rule.
std::vector<std::vector<uint8_t>*> CTechniqueMapsBuilder::targetTables() {
    std::vector<std::vector<uint8_t>*> targets;
    if (currentTable_ != tables_.end()) {
        targets.push_back(&currentTable_->second);
        return targets;
    }
    for (auto& [key, table] : tables_) {
        const bool mapMatches = mapWildcard_ || key.first == currentMap_;
        const bool groupMatches = groupWildcard_ || key.second == currentGroup_;
        if ((mapWildcard_ || groupWildcard_) && mapMatches && groupMatches) targets.push_back(&table);
    }
    return targets;
}

void CTechniqueMapsBuilder::apply(std::vector<uint8_t>& table, const CMaterialRenderer& renderer,
                                  int32_t offset, uint8_t from, uint8_t to) const {
    const uint8_t count = renderer.getTechniqueCount();
    // A renderer made after reading began has no slice.
    if (offset < 0 || size_t(offset) + count > table.size() || to >= count) return;
    // The fill stays inside the renderer's slice: offset 3, count 2 and target 1 set bytes 3 and 4
    // to 1.
    if (from == kAllTechniques) {
        std::fill(table.begin() + offset, table.begin() + offset + count, to);
    } else if (from < count) {
        table[size_t(offset) + from] = to;
    }
}

// For a named renderer the technique ids arrive resolved. Under the renderer wildcard the names
// are looked up again for each renderer.
void CTechniqueMapsBuilder::addRule(const char* fromName, uint8_t from, const char* toName, uint8_t to) {
    const std::vector<std::vector<uint8_t>*> targets = targetTables();
    std::vector<uint16_t> renderers;
    if (rendererWildcard_)
        renderers = manager_->getRendererIDsByName();
    else
        renderers.push_back(currentRenderer_);
    for (uint16_t id : renderers) {
        const CMaterialRenderer* renderer = manager_->getRenderer(id);
        if (!renderer) continue;
        uint8_t source = from;
        uint8_t target = to;
        if (rendererWildcard_) {
            // Renderers without either technique are skipped without a word.
            source = fromName ? renderer->getTechniqueID(fromName) : kAllTechniques;
            target = renderer->getTechniqueID(toName);
            if ((fromName && source == CMaterialRenderer::kNoTechnique) ||
                target == CMaterialRenderer::kNoTechnique)
                continue;
        }
        const int32_t offset = manager_->getTechniqueMapOffset(id);
        for (std::vector<uint8_t>* table : targets)
            apply(*table, *renderer, offset, source, target);
    }
}

void CTechniqueMapsBuilder::finish() {
    manager_->getTechniqueMaps().setTables(rowLength_, tables_);
    tables_.clear();
    // clear() invalidates an iterator to a table, so currentTable_ goes back to the end.
    currentTable_ = tables_.end();
}

bool readTechniqueMaps(IVideoDriver* driver, io::IReadFile* file, bool loadFlag) {
    if (!driver || !file) return false;
    CTechniqueMapsBuilder builder(&driver->getMaterialRendererManager(), driver, loadFlag);
    // The temporary XML reader lives until read returns.
    return builder.read(io::createNarrowXMLReader(file).get());
}

// A null driver, device, file system or path answers false before anything is read, which leaves
// the current technique maps in place.
bool loadTechniqueMaps(IVideoDriver* driver, const char* path, bool loadFlag) {
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
    if (!files || !path) return false;
    const io::ReadFilePtr file = files->createAndOpenFile(path);
    return file && readTechniqueMaps(driver, file.get(), loadFlag);
}

} // namespace video
} // namespace lumora
