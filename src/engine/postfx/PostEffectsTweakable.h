#pragma once

#include "twf/debugger/Tweakable.h"

#include <cstdint>

class PostEffects;

// The development tool's group "PostEffects": the active effect and every effect's values. The one
// instance is process-wide from its construction to its destruction.
class PostEffectsTweakable : public twf::debugger::Tweakable {
public:
    static constexpr char kActiveEffect[] = "ActiveEffect";

    // Registers "ActiveEffect" on the effects' active-effect field.
    PostEffectsTweakable(PostEffects& effects, int32_t* activeEffect);
    ~PostEffectsTweakable() override;

    static PostEffectsTweakable* GetInstance();

    // The tool reports a change with the address of the variable it wrote.
    void onTweaked(const void* value, int32_t size) override;
    // A new "ActiveEffect" is applied as PostEffects::SetActiveEffect does; the effects read their other
    // values at every frame.
    void OnParameterChanged(const char* name);

private:
    PostEffects& effects_;
    int32_t* activeEffect_;
};
