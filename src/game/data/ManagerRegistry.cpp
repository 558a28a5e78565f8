/*
 * Builds the eight managers, fills their template tables from the info.xml files of two folder
 * trees, and answers searches over templates and placed objects. LoadTemplates drives the scans:
 * each description's type decides which manager gets the template, and a tick between folders
 * keeps the sound going. The searches read the same tables, so they find nothing until loading has
 * run. ItemManager is handled apart from the other seven when clearing, because it keeps lists
 * beside its instances.
 */
#include "game/data/ManagerRegistry.h"

#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "core/xml/TemplateInfo.h"
#include "engine/templates/EntityTemplate.h"
#include "game/data/FxManager.h"
#include "game/data/MonsterManager.h"
#include "game/data/PowerupManager.h"
#include "game/data/ProjectileManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/battlefield/BattlefieldTemplate.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/templates/FxTemplate.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/data/templates/ProjectileTemplate.h"
#include "game/data/templates/StaticDecorTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/SceneNodeTypes.h"

#include "twf/fs/DirIterator.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <type_traits>

namespace {

// Appended to the documents path without a separator, so that path has to end in a slash.
constexpr char kCacheFolder[] = "../Library/Caches/";
constexpr char kCacheTemplateFolder[] = "3D";
constexpr char kCacheNeedFolder[] = "needs";
constexpr char kInfoFile[] = "/info.xml";
constexpr char kEggPickName[] = "bbox";

using lumora::scene::ISceneNode;

// Compares node addresses: the picked node may be any node of the type below the root, not just
// the first.
bool subtreeHasOfType(ISceneNode& root, uint32_t type, const ISceneNode* picked) {
    ISceneNode::NodeList nodes;
    root.getSceneNodesFromType(type, nodes);
    return std::any_of(nodes.begin(), nodes.end(),
                       [picked](const auto& node) { return node.get() == picked; });
}

// Stricter than subtreeHasOfType: a pick on a second node of the type does not count.
bool isFirstOfType(ISceneNode& root, uint32_t type, const ISceneNode* picked) {
    const boost::intrusive_ptr<ISceneNode> first = root.getSceneNodeFromType(type);
    return first && first.get() == picked;
}

// Whether the picked node is the one that stands for the monster at its level.
bool isPickNode(const MonsterInstance& monster, ISceneNode& root, const ISceneNode* picked) {
    switch (monster.GetEvolutionLevel()) {
    case 0: {
        const boost::intrusive_ptr<ISceneNode> box = root.getSceneNodeFromName(kEggPickName);
        // A box that was not the one picked does not settle the matter; the first modular mesh
        // gets its chance too.
        if (box && box.get() == picked) return true;
        return isFirstOfType(root, lumora::scene::ESNT_DATABASE_MODULAR_MESH, picked);
    }
    case 1:
        return isFirstOfType(root, lumora::scene::ESNT_DATABASE_SKINNED_MESH, picked);
    default:
        return isFirstOfType(root, lumora::scene::ESNT_DATABASE_MODULAR_MESH, picked);
    }
}

std::shared_ptr<TemplateManager> makeManager(const char* name) {
    return std::shared_ptr<TemplateManager>(GAME_NEW TemplateManager(name));
}

// Without a file system the answer is false, so the scans add no templates.
bool infoExists(const std::string& infoPath) {
    const twf::Fs* fs = twf::Fs::get();
    return fs && fs->existsInBundle(infoPath.c_str());
}

// Creates the template of the file's description, loads it and files it unless its id is taken. A
// file without a description, or a template whose reader found it unusable, adds nothing.
template <typename Template, typename Map>
void addTemplateFromFile(Map& templates, const std::string& infoPath, const TemplateInfo& header) {
    if (!header.described) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "%s: no description\n", infoPath.c_str());
        return;
    }
    std::shared_ptr<Template> created = Template::Create(header.name);
    created->SetName(header.guid.GetText());
    // Load returns bool for some template types, and only those can refuse a file. The decltype
    // does not run Load, so it is called once in either branch, and the branch not taken is not
    // compiled for the type, which lets Load return void.
    if constexpr (std::is_same_v<decltype(created->Load(infoPath)), bool>) {
        if (!created->Load(infoPath)) return;
    } else {
        created->Load(infoPath);
    }
    // The first template filed under an id stays, and a later one is dropped after loading. The
    // order of the scans therefore decides which of two wins.
    templates.emplace(header.guid.GetText(), std::move(created));
}

} // namespace

ManagerRegistry::ManagerRegistry() {
    // All eight exist before any is stored, so no half-built registry is ever seen.
    std::shared_ptr<ItemManager> items(GAME_NEW ItemManager("ItemManager"));
    std::shared_ptr<MonsterManager> monsters(GAME_NEW MonsterManager("MonsterManager"));
    std::shared_ptr<FxManager> effects(GAME_NEW FxManager("FxManager"));
    std::shared_ptr<TemplateManager> needs = makeManager("NeedManager");
    std::shared_ptr<TemplateManager> decors = makeManager("StaticDecorManager");
    std::shared_ptr<TemplateManager> battlefields = makeManager("BattlefieldManager");
    std::shared_ptr<ProjectileManager> projectiles(GAME_NEW ProjectileManager("ProjectileManager"));
    std::shared_ptr<PowerupManager> powerups(GAME_NEW PowerupManager("PowerupManager"));
    itemManager_ = std::move(items);
    monsterManager_ = std::move(monsters);
    fxManager_ = std::move(effects);
    needManager_ = std::move(needs);
    staticDecorManager_ = std::move(decors);
    battlefieldManager_ = std::move(battlefields);
    projectileManager_ = std::move(projectiles);
    powerupManager_ = std::move(powerups);
}

ManagerRegistry::~ManagerRegistry() = default;

void ManagerRegistry::LoadTemplates() {
    LoadTemplates([] {
        // Looked up at every tick, so loading also works while there is no game or no audio yet.
        GameServices* game = GameServices::Get();
        if (GameAudio* audio = game ? game->GetGameAudio() : nullptr)
            audio->GetSoundManager().UpdateDuringLoading();
    });
}

void ManagerRegistry::LoadTemplates(const SoundTick& tick) {
    const twf::Fs* fs = twf::Fs::get();
    // Without a file system this is a relative path.
    const std::string cache = std::string(fs ? fs->getDocumentsPath() : "") + kCacheFolder;
    // The template folder comes before its cache counterpart, and likewise for the needs below, so
    // where both hold the same id the cache copy is not filed.
    ScanTemplateDirectory(kTemplateFolder, tick);
    ScanTemplateDirectory(cache + kCacheTemplateFolder, tick);
    LoadNeedTemplates(kNeedFolder, tick);
    LoadNeedTemplates(cache + kCacheNeedFolder, tick);
}

// Walks the whole tree depth first, with a listing of its own at each level.
void ManagerRegistry::ScanTemplateDirectory(const std::string& directory, const SoundTick& tick) {
    twf::DirIterator listing;
    for (bool more = listing.open(directory.c_str(), twf::DIR_LIST_DIRECTORIES | twf::FS_LOCATION_BUNDLE);
         more; more = listing.next()) {
        const std::string subdirectory = listing.entry().path;
        const std::string infoPath = subdirectory + kInfoFile;
        if (infoExists(infoPath)) {
            const TemplateInfo header(infoPath);
            const std::string& type = header.type;
            // Five types share the item table. The match is exact, and a type not named in this
            // chain adds nothing, though the folders below it are still searched.
            if (type == "item" || type == "need_item" || type == "item_generator" || type == "item_habitat" ||
                type == "item_decoration")
                addTemplateFromFile<ItemTemplate>(itemManager_->templates, infoPath, header);
            else if (type == "static_decor")
                addTemplateFromFile<StaticDecorTemplate>(staticDecorManager_->templates, infoPath, header);
            else if (type == "character")
                addTemplateFromFile<MonsterTemplate>(monsterManager_->templates, infoPath, header);
            else if (type == "fx")
                addTemplateFromFile<FxTemplate>(fxManager_->templates, infoPath, header);
            else if (type == "battlefield")
                addTemplateFromFile<BattlefieldTemplate>(battlefieldManager_->templates, infoPath, header);
            else if (type == "projectile")
                addTemplateFromFile<ProjectileTemplate>(projectileManager_->templates, infoPath, header);
        }
        // Ticks for every folder, with or without a description, so that a long run of plain
        // folders does not starve the sound.
        if (tick) tick();
        ScanTemplateDirectory(subdirectory, tick);
    }
}

// Looks one level deep only, and does not check the type: each described folder here is read as a
// need. Folders without an info file are passed over without a tick.
void ManagerRegistry::LoadNeedTemplates(const std::string& directory, const SoundTick& tick) {
    twf::DirIterator listing;
    for (bool more = listing.open(directory.c_str(), twf::DIR_LIST_DIRECTORIES | twf::FS_LOCATION_BUNDLE);
         more; more = listing.next()) {
        const std::string infoPath = std::string(listing.entry().path) + kInfoFile;
        if (!infoExists(infoPath)) continue;
        addTemplateFromFile<NeedTemplate>(needManager_->templates, infoPath, TemplateInfo(infoPath));
        if (tick) tick();
    }
}

// Searches monsters, items, needs and powerups in that order, so an id present in two tables is
// answered by the earlier one. The kind is always written, even when nothing is found.
EntityTemplate* ManagerRegistry::FindTemplate(const std::string& id, int32_t& kind) const {
    kind = TK_NONE;
    if (const auto monster = monsterManager_->templates.find(id);
        monster != monsterManager_->templates.end()) {
        kind = TK_MONSTER;
        return monster->second.get();
    }
    if (const auto item = itemManager_->templates.find(id); item != itemManager_->templates.end()) {
        switch (item->second->GetCategory()) {
        case IC_HABITAT:
            kind = TK_HABITAT;
            break;
        case IC_DECORATION:
            kind = TK_DECORATION;
            break;
        case IC_COIN_MAKER:
            kind = TK_COIN_MAKER;
            break;
        // An item of another category is still returned, but with TK_NONE; callers must not take
        // that kind to mean that there is no template.
        default:
            break;
        }
        return item->second.get();
    }
    if (const auto need = needManager_->templates.find(id); need != needManager_->templates.end()) {
        kind = TK_NEED;
        return need->second.get();
    }
    // A powerup is reported through the kind alone, and the returned pointer is null. A caller
    // that tests only the pointer would take it for an unknown id.
    if (powerupManager_->templates.count(id) != 0 || powerupManager_->definitions.count(id) != 0)
        kind = TK_POWERUP;
    return nullptr;
}

boost::intrusive_ptr<ItemInstance> ManagerRegistry::FindItemAtNode(const ISceneNode* picked) const {
    for (const auto& [id, item] : itemManager_->instances) {
        // Picking starts once the models are loaded; an item still without one cannot be picked.
        ISceneNode* root = item->GetSceneNodeRef().get();
        if (!root) continue;
        // Either mesh type will do, and the search covers the whole subtree, so a pick on any such
        // part of a model finds its item.
        if (subtreeHasOfType(*root, lumora::scene::ESNT_DATABASE_MESH, picked) ||
            subtreeHasOfType(*root, lumora::scene::ESNT_DATABASE_SKINNED_MESH, picked))
            return item;
    }
    return nullptr;
}

boost::intrusive_ptr<MonsterInstance> ManagerRegistry::FindMonsterAtNode(const ISceneNode* picked) const {
    for (const auto& [id, instance] : monsterManager_->instances) {
        // The table holds a more general type, so an entry of another class gives null here and is
        // skipped, as is a monster without a model.
        auto* monster = dynamic_cast<MonsterInstance*>(instance.get());
        ISceneNode* root = monster ? monster->GetSceneNodeRef().get() : nullptr;
        // Building the returned pointer from a raw one is sound because the count lives in the
        // object, so it joins the count the table already holds.
        if (root && isPickNode(*monster, *root, picked)) return monster;
    }
    return nullptr;
}

// The managers besides ItemManager, as plain pointers the registry still owns. A new manager has
// to be added here, and the array size raised, or the clearing and the counts below will pass it
// by.
std::array<TemplateManager*, 7> ManagerRegistry::OtherManagers() const {
    return {monsterManager_.get(),     fxManager_.get(),          needManager_.get(),
            staticDecorManager_.get(), battlefieldManager_.get(), projectileManager_.get(),
            powerupManager_.get()};
}

void ManagerRegistry::ClearTemplates() {
    itemManager_->templates.clear();
    for (TemplateManager* manager : OtherManagers())
        manager->templates.clear();
    // Powerup definitions lie outside the template table, and FindTemplate consults them too; left
    // in place, they would still answer for a cleared id.
    powerupManager_->definitions.clear();
}

void ManagerRegistry::ClearInstances() {
    // Clear rather than just emptying the map, because the category lists would otherwise keep the
    // items alive and the bonus sums would go on counting.
    itemManager_->Clear();
    // Drops the tables' references only: an effect still playing lives on in FxInstanceManager
    // until that is cleared or the effect ends.
    for (TemplateManager* manager : OtherManagers())
        manager->instances.clear();
}

void ManagerRegistry::LogTemplateCounts() const {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s: %zu templates\n", itemManager_->name.c_str(),
              itemManager_->templates.size());
    // Counts template tables only, so powerup definitions do not show in the figure.
    for (const TemplateManager* manager : OtherManagers())
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s: %zu templates\n", manager->name.c_str(),
                  manager->templates.size());
}
