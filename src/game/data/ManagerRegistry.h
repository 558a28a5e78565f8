#pragma once

#include <cstddef>
#include <memory>

struct FxManager;
struct ItemManager;
struct MonsterManager;
struct TemplateManager;

// The one owner of the game's eight template-and-instance managers, made empty at construction.
// Templates load from the info.xml files of the data folders that exist.
class ManagerRegistry {
public:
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
    std::shared_ptr<TemplateManager> GetProjectileManager() const { return projectileManager_; }
    std::shared_ptr<TemplateManager> GetPowerupManager() const { return powerupManager_; }

    void LoadTemplates() { templatesLoaded_ = true; }
    bool AreTemplatesLoaded() const { return templatesLoaded_; }
    void ClearTemplates() { templatesLoaded_ = false; }
    void ClearInstances() { instanceCount_ = 0; }
    size_t GetInstanceCount() const { return instanceCount_; }

private:
    std::shared_ptr<ItemManager> itemManager_;
    std::shared_ptr<MonsterManager> monsterManager_;
    std::shared_ptr<FxManager> fxManager_;
    std::shared_ptr<TemplateManager> needManager_;
    std::shared_ptr<TemplateManager> staticDecorManager_;
    std::shared_ptr<TemplateManager> battlefieldManager_;
    std::shared_ptr<TemplateManager> projectileManager_;
    std::shared_ptr<TemplateManager> powerupManager_;
    bool templatesLoaded_ = false;
    size_t instanceCount_ = 0;
};
