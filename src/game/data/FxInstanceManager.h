#pragma once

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

private:
    ManagerRegistry* managers_ = nullptr;
    lumora::scene::CSceneManager* scene_ = nullptr;
};
