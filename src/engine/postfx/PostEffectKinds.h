#pragma once

#include "engine/postfx/PostEffect.h"

#include <memory>

// The ten effects, in the order of their numbers (the "ActiveEffect" values).
enum PostEffectIndex : int32_t {
    kNullEffect = 0,
    kPhotoEffect,
    kBloomEffect,
    kBlurEffect,
    kFilterEffect,
    kFlashEffect,
    kLensEffect,
    kDepthOfFieldProEffect,
    kDepthOfFieldEffect,
    kRadialBlurEffect,
    kPostEffectCount
};

// The effect's material name in PostEffect.bdae; null outside the ten.
const char* PostEffectName(int32_t index);
// A new effect of the number; null outside the ten.
std::unique_ptr<PostEffect> CreatePostEffect(int32_t index);

// Draws the captured scene as it is.
class NullEffect : public PostEffect {};

class PhotoEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;

private:
    Parameter<float> offsetX_, offsetY_;
};

class BloomEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;

private:
    Parameter<float> blurOffsetX_, blurOffsetY_;
    Parameter<lumora::core::vector4df> threshold_, bloomFactor_;
};

class BlurEffect : public PostEffect {
public:
    static constexpr float kScaleFactor = 0.2f;
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;
    void Apply() override;

private:
    Parameter<float> blurOffsetX_, blurOffsetY_, scale_;
};

// A 3 x 3 filter whose weight rows are multiplied by a common scale.
class FilterEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;
    void Apply() override;

private:
    Parameter<float> offsetX_, offsetY_, offset_;
    float scale_ = 1.0f;
    Parameter<lumora::core::vector3df> weight0_, weight1_, weight2_;
};

// Captures the scene once after each activation and keeps drawing that frame.
class FlashEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;
    void Apply() override;
    void OnActivate() override { captured_ = false; }
    bool UsesRenderTarget() const override { return !captured_; }

private:
    Parameter<lumora::core::vector4df> threshold_;
    Parameter<float> blurOffsetX_, blurOffsetY_;
    bool captured_ = false;
};

class LensEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;

private:
    Parameter<float> scale_, uvScale_, offsetX_, offsetY_;
};

class DepthOfFieldProEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;

private:
    Parameter<float> force_, focus_, range_;
};

class DepthOfFieldEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;

private:
    Parameter<float> scale_, focus_;
};

class RadialBlurEffect : public PostEffect {
public:
    void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                     lumora::video::IVideoDriver& driver) override;
    // The point the blur streaks away from, in texture coordinates.
    void SetCentre(const lumora::core::vector2df& centre) { centre_.value = centre; }

private:
    Parameter<lumora::core::vector2df> centre_;
    Parameter<float> scale_;
};
