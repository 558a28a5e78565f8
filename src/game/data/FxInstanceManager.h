#pragma once

#include "lumora/math/Vector3d.h"

#include <string>
#include <vector>

class ManagerRegistry;

namespace lumora {
namespace scene {
class CSceneManager;
}
} // namespace lumora

// The process-wide manager of effect instances in the scene.
class FxInstanceManager {
public:
    static FxInstanceManager* GetInstance();
    static FxInstanceManager* Create();
    static void Destroy();

    void Init(ManagerRegistry& managers, lumora::scene::CSceneManager* scene);
    bool IsInitialized() const { return managers_ != nullptr; }

    // An effect started by template name at a world position.
    struct SpawnedEffect {
        std::string templateName;
        lumora::core::vector3df position;
    };
    // Starts the named effect at the position; the instance is not handed out.
    void SpawnAt(const std::string& templateName, const lumora::core::vector3df& position);
    const std::vector<SpawnedEffect>& GetSpawnedEffects() const { return spawned_; }

private:
    ManagerRegistry* managers_ = nullptr;
    lumora::scene::CSceneManager* scene_ = nullptr;
    std::vector<SpawnedEffect> spawned_;
};
