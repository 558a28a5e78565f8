#pragma once

#include <cstdint>

namespace lumora {
namespace video {
class IVideoDriver;
}
} // namespace lumora

// The full-screen post effects; the one instance is process-wide.
class PostEffects {
public:
    static PostEffects* GetInstance();
    // Replaces the process-wide instance.
    static PostEffects* Create(lumora::video::IVideoDriver* driver);
    // Makes instance (new'd) the process-wide one in place of the current.
    static PostEffects* Install(PostEffects* instance);
    static void Destroy();
    virtual ~PostEffects() = default;

    // The scene manager's bracket around its passes 0 to 9: the scene goes into the effect's target,
    // then the target is drawn back through the effect. Nothing to do until the effects exist.
    virtual void Begin() {}
    virtual void Render() {}

    void SetActiveEffect(int32_t index) { activeEffect_ = index; }
    int32_t GetActiveEffect() const { return activeEffect_; }

protected:
    explicit PostEffects(lumora::video::IVideoDriver* driver) : driver_(driver) {}

private:
    lumora::video::IVideoDriver* driver_;
    int32_t activeEffect_ = 0;
};
