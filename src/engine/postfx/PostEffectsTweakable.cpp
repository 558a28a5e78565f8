/*
 * Exposes the active effect's number to the tweak tool and turns a reported change of it into an
 * activation. The tool passes an address, which is looked up among the group's variables to find
 * the name.
 */
#include "engine/postfx/PostEffectsTweakable.h"

#include "engine/postfx/PostEffects.h"

#include <cstring>

namespace {

PostEffectsTweakable* activeTweakable = nullptr;

constexpr char kActiveEffectRange[] = "-1=None;0=Null;1=Photo;2=Bloom;3=Blur;4=Filter;5=Flash;6=Lens;7="
                                      "DepthOfFieldPro;8=DepthOfField;9=RadialBlur";

} // namespace

constexpr char PostEffectsTweakable::kActiveEffect[];

PostEffectsTweakable::PostEffectsTweakable(PostEffects& effects, int32_t* activeEffect)
    : effects_(effects), activeEffect_(activeEffect) {
    setName("PostEffects");
    activeTweakable = this;
    addParameter(kActiveEffect, activeEffect);
    setParameterInfo(kActiveEffect, kActiveEffectRange, "");
}

PostEffectsTweakable::~PostEffectsTweakable() {
    // A replacement may be constructed before the old instance is destroyed, and the old one must
    // not clear the newer pointer.
    if (activeTweakable == this) activeTweakable = nullptr;
}

PostEffectsTweakable* PostEffectsTweakable::GetInstance() {
    return activeTweakable;
}

void PostEffectsTweakable::onTweaked(const void* value, int32_t) {
    // An address that is not in the root group is ignored.
    for (const auto& mapping : getRootGroup().mappings)
        if (mapping.second.address == value) return OnParameterChanged(mapping.first.c_str());
}

void PostEffectsTweakable::OnParameterChanged(const char* name) {
    if (std::strcmp(name, kActiveEffect) == 0) effects_.SetActiveEffect(*activeEffect_);
}
