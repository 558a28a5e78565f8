#pragma once

#include "game/data/TemplateManagers.h"
#include "lumora/math/Matrix4.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

class ProjectileInstance;

// The projectile templates and the projectiles in flight, by their instance names.
struct ProjectileManager : TemplateManager {
    using TemplateManager::TemplateManager;
    using ProjectilePtr = boost::intrusive_ptr<ProjectileInstance>;

    // A projectile of the named template with a copy of the transform, filed under its own name unless
    // that name is taken; empty for a name without a projectile template.
    ProjectilePtr Create(const std::string& templateName, const lumora::core::matrix4& transform);
    // True when the name was filed; its entry goes.
    bool Remove(const std::string& name);
};
