#pragma once

#include "engine/templates/EntityTemplate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ticpp {
class Element;
}

// How an effect's model is loaded: plain, or with its meshes and particles in a render layer.
enum FxRenderPass : int32_t {
    FRP_PLAIN = 0,
    FRP_OVER_POST_EFFECTS = 1, // layer 10; every other value means layer 12
};

// A visual effect the FX instance manager spawns by name: a model with its animation or particles,
// how long it lasts, how it follows what it is attached to, and from which zoom level it shows.
class FxTemplate : public EntityTemplate {
public:
    // The effect lasts as long as its model's animation, played once.
    static constexpr int32_t kAnimationLength = -1;

    explicit FxTemplate(const std::string& type) : EntityTemplate(type) {}

    static std::shared_ptr<FxTemplate> Create(const std::string& type);
    std::shared_ptr<FxTemplate> CreateEmpty() const { return Create(GetType()); }

    // The model path from the file's folder and the type; then the file's attributes and sounds.
    void Load(const std::string& infoPath);
    // The "attributes" of the root (each absent one keeps its value; the visibility level is clamped
    // to [0, 1], 0 when absent), then its "sounds".
    void ReadInfo(const ticpp::Element& root);

    int32_t GetDuration() const { return durationMs_; }
    bool UsesParentTransforms() const { return usesParentTransforms_; }
    bool CompleteAnimationBeforeRemoval() const { return completeAnimationBeforeRemoval_; }
    int32_t GetRenderPass() const { return renderPass_; }
    // 0: always shown; otherwise shown only while the zoom level is at least this.
    float GetVisibilityLevel() const { return visibilityLevel_; }

private:
    int32_t durationMs_ = 0;
    bool usesParentTransforms_ = false;
    bool completeAnimationBeforeRemoval_ = false;
    int32_t renderPass_ = FRP_PLAIN;
    float visibilityLevel_ = 0.0f;
};
