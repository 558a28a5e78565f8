/*
 * Makes projectiles from the templates held by name and keeps them in the instance map until
 * Remove erases them.
 */
#include "game/data/ProjectileManager.h"

#include "core/memory/GameNew.h"
#include "game/data/ProjectileInstance.h"
#include "game/data/WorldEffects.h"
#include "game/data/templates/ProjectileTemplate.h"

ProjectileManager::ProjectilePtr ProjectileManager::Create(const std::string& templateName,
                                                           const lumora::core::matrix4& transform) {
    const auto found = templates.find(templateName);
    std::shared_ptr<ProjectileTemplate> projectileTemplate =
        found == templates.end() ? nullptr : std::dynamic_pointer_cast<ProjectileTemplate>(found->second);
    if (!projectileTemplate) return nullptr;
    ProjectilePtr projectile(GAME_NEW ProjectileInstance(projectileTemplate, RunningGameEffects()));
    projectile->GetTransform() = transform;
    // When the name is taken the map keeps the older projectile, so the returned pointer is the
    // only hold this method leaves on the new one.
    instances.emplace(projectile->GetName(), projectile);
    return projectile;
}

bool ProjectileManager::Remove(const std::string& name) {
    return instances.erase(name) != 0;
}
