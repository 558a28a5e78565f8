#pragma once

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class EntityTemplate;
class ItemInstance;
struct IslandLayoutServices;
namespace lumora::scene {
class ISceneNode;
}
class MonsterInstance;
class SaveArchive;
struct FxManager;
struct ItemManager;
struct MonsterManager;
struct PowerupManager;
struct ProjectileManager;
struct TemplateManager;

// The one owner of the game's eight template-and-instance managers, made empty at construction.
// Templates load from the info.xml files of the data folders that exist.
class ManagerRegistry {
public:
    // What FindTemplate found.
    enum TemplateKind : int32_t {
        TK_NONE = 0, // also an item of a category other than the three below
        TK_NEED = 1,
        TK_POWERUP = 2,
        TK_MONSTER = 3,
        TK_HABITAT = 4,
        TK_DECORATION = 5,
        TK_COIN_MAKER = 6,
    };

    static constexpr char kTemplateFolder[] = "data/3D";
    static constexpr char kNeedFolder[] = "data/needs";

    ManagerRegistry();
    ~ManagerRegistry();
    ManagerRegistry(const ManagerRegistry&) = delete;
    ManagerRegistry& operator=(const ManagerRegistry&) = delete;

    std::shared_ptr<ItemManager> GetItemManager() const { return itemManager_; }
    std::shared_ptr<MonsterManager> GetMonsterManager() const { return monsterManager_; }
    std::shared_ptr<FxManager> GetFxManager() const { return fxManager_; }
    std::shared_ptr<TemplateManager> GetNeedManager() const { return needManager_; }
    std::shared_ptr<TemplateManager> GetStaticDecorManager() const { return staticDecorManager_; }
    std::shared_ptr<TemplateManager> GetBattlefieldManager() const { return battlefieldManager_; }
    std::shared_ptr<ProjectileManager> GetProjectileManager() const { return projectileManager_; }
    std::shared_ptr<PowerupManager> GetPowerupManager() const { return powerupManager_; }

    // Called while the scans block, so that the music's fades go on.
    using SoundTick = std::function<void()>;
    // Templates from the data folders, then from the download cache: a template id met before stays.
    // The running game's sound manager is ticked after each folder.
    void LoadTemplates();
    void LoadTemplates(const SoundTick& tick);
    // Every sub-directory below the directory, depth first: its info.xml goes to the manager its type
    // names, then the tick runs. A file right in the directory is not read.
    void ScanTemplateDirectory(const std::string& directory, const SoundTick& tick = SoundTick());
    // The need templates of the directory's sub-directories, one level deep, whatever their type; the
    // tick runs after each template file.
    void LoadNeedTemplates(const std::string& directory, const SoundTick& tick = SoundTick());
    // The template of the id in the monster, item, need and powerup managers, in that order (none for a
    // powerup); the kind tells which.
    EntityTemplate* FindTemplate(const std::string& id, int32_t& kind) const;
    // The item whose model holds the picked node among its mesh or skinned-mesh nodes; empty when none.
    boost::intrusive_ptr<ItemInstance> FindItemAtNode(const lumora::scene::ISceneNode* picked) const;
    // The monster whose pickable node is the picked one: an egg's "bbox" or first modular mesh, a baby's
    // first skinned mesh, an adult's first modular mesh. Empty when none.
    boost::intrusive_ptr<MonsterInstance> FindMonsterAtNode(const lumora::scene::ISceneNode* picked) const;
    // Drops every template; the instances must be cleared first.
    void ClearTemplates();
    // Empties every manager's instances (and the item categories); templates stay.
    void ClearInstances();
    // One line per manager with its template count.
    void LogTemplateCounts() const;

    // Places the layout file's items (each snapped to the grid for its footprint and turn, with its
    // default generator, filed by category) and then its static decors (scene nodes under the root,
    // neither filed nor saved). An entry naming no template is logged and skipped.
    void LoadIslandLayout(const std::string& path, const IslandLayoutServices& services);

    // Stream 2: the player's own monsters; stream 3: the items on the island, but for one still being
    // placed. Each as its template id and its own record, in id order.
    SaveArchive& Save(SaveArchive& archive) const;
    // The records of Save into the empty managers, each under a fresh id; an empty stream holds none. A
    // read error, an unknown template, a negative count or one the stream cannot hold fails the load:
    // nothing is filed and the archive reports a read error.
    SaveArchive& Load(SaveArchive& archive);

private:
    // The managers other than the items', in registry order.
    std::array<TemplateManager*, 7> OtherManagers() const;

    std::shared_ptr<ItemManager> itemManager_;
    std::shared_ptr<MonsterManager> monsterManager_;
    std::shared_ptr<FxManager> fxManager_;
    std::shared_ptr<TemplateManager> needManager_;
    std::shared_ptr<TemplateManager> staticDecorManager_;
    std::shared_ptr<TemplateManager> battlefieldManager_;
    std::shared_ptr<ProjectileManager> projectileManager_;
    std::shared_ptr<PowerupManager> powerupManager_;
};
