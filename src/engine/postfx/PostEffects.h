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
    static void Destroy();

    void SetActiveEffect(int32_t index) { activeEffect_ = index; }
    int32_t GetActiveEffect() const { return activeEffect_; }

private:
    explicit PostEffects(lumora::video::IVideoDriver* driver) : driver_(driver) {}

    lumora::video::IVideoDriver* driver_;
    int32_t activeEffect_ = 0;
};
