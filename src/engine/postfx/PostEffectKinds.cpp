/*
 * Turns an effect number into a material name and a new object, and gives the effects their shader
 * parameters with start values. PostEffects::LoadEffects creates an effect here and calls its
 * SetMaterial, which binds fields of the effect by address; from then on a tweak changes the field
 * and a later Apply sends it to the shader. Blur and filter replace the base Apply because they
 * send products rather than the stored values, and flash extends it to remember that its frame is
 * taken.
 */
#include "engine/postfx/PostEffectKinds.h"

namespace {

using lumora::core::vector2df;
using lumora::core::vector3df;
using lumora::core::vector4df;
using MaterialPtr = boost::intrusive_ptr<lumora::video::CMaterial>;

// Indexed by PostEffectIndex, so the order has to follow the enum: 7 gives "DepthOfFieldPro". A
// number added to the enum without a name here would leave a null entry at the end.
constexpr const char* kNames[kPostEffectCount] = {"Null",         "Photo",     "Bloom", "Blur",
                                                  "Filter",       "Flash",     "Lens",  "DepthOfFieldPro",
                                                  "DepthOfField", "RadialBlur"};
constexpr char kEmpty[] = "";
constexpr const char* kNoRange = nullptr;
constexpr char kLensTexture[] = "/shaders/postProcess/sphere_normal.tga";
constexpr char kDepthTexture[] = "/shaders/postProcess/zbuffer_fake.tga";

} // namespace

const char* PostEffectName(int32_t index) {
    return index >= 0 && index < kPostEffectCount ? kNames[index] : nullptr;
}

// The caller owns the new effect, which has no material until SetMaterial runs. Numbers without a
// case, such as -1 for no effect, end in the default and give null.
std::unique_ptr<PostEffect> CreatePostEffect(int32_t index) {
    switch (index) {
    case kNullEffect:
        return std::make_unique<NullEffect>();
    case kPhotoEffect:
        return std::make_unique<PhotoEffect>();
    case kBloomEffect:
        return std::make_unique<BloomEffect>();
    case kBlurEffect:
        return std::make_unique<BlurEffect>();
    case kFilterEffect:
        return std::make_unique<FilterEffect>();
    case kFlashEffect:
        return std::make_unique<FlashEffect>();
    case kLensEffect:
        return std::make_unique<LensEffect>();
    case kDepthOfFieldProEffect:
        return std::make_unique<DepthOfFieldProEffect>();
    case kDepthOfFieldEffect:
        return std::make_unique<DepthOfFieldEffect>();
    case kRadialBlurEffect:
        return std::make_unique<RadialBlurEffect>();
    default:
        return nullptr;
    }
}

// The base call comes first because it stores the material in which Bind then looks up the shader
// names; the other effects keep the same order.
void PhotoEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(offsetX_, "offsetX", 0.004f, "Photo_offsetX", "[0.0,0.02]");
    Bind(offsetY_, "offsetY", 0.005f, "Photo_offsetY", "[0.0,0.025]");
}

void BloomEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(blurOffsetX_, "blurOffsetX", 0.002f, "Bloom_blurOffsetX", "[0.0,0.04]");
    Bind(blurOffsetY_, "blurOffsetY", 0.0025f, "Bloom_blurOffsetY", "[0.0,0.05]");
    Bind(threshold_, "threshold", vector4df(0.5f, 0.5f, 0.5f, 0.0f), "Bloom_threshold", kNoRange);
    Bind(bloomFactor_, "bloomFactor", vector4df(1.0f, 1.0f, 1.0f, 1.0f), "Bloom_bloomFactor", kNoRange);
}

void BlurEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(blurOffsetX_, "blurOffsetX", 0.002f, "Blur_blurOffsetX", "[0.0,0.04]");
    Bind(blurOffsetY_, "blurOffsetY", 0.0025f, "Blur_blurOffsetY", "[0.0,0.05]");
    Bind(scale_, "scale", 1.0f, "Blur_scale", "[0.0,4.0]");
}

// Replaces the base loop over the bound parameters, so a parameter added in SetMaterial needs its
// own Write here as well. The scale is sent multiplied by 0.2: the default 1.0 reaches the shader
// as 0.2, and the top of its range, 4.0, as 0.8.
void BlurEffect::Apply() {
    Write(blurOffsetX_);
    Write(blurOffsetY_);
    Write(scale_, scale_.value * kScaleFactor);
}

void FilterEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(offsetX_, "offsetX", 0.008f, "Filter_offsetX", "[0.0,0.04]");
    Bind(offsetY_, "offsetY", 0.01f, "Filter_offsetY", "[0.0,0.05]");
    // The common scale is no shader parameter, so it is registered as a tweakable but not bound;
    // it takes effect through the products in Apply.
    scale_ = 1.0f;
    Register("Filter_scale", &scale_, kEmpty);
    Bind(offset_, "offset", 0.0f, "Filter_offset", kEmpty);
    Bind(weight0_, "weight0", vector3df(0.0f, 0.0f, 0.0f), "Filter_weight0", kEmpty);
    Bind(weight1_, "weight1", vector3df(0.0f, 1.0f, 0.0f), "Filter_weight1", kEmpty);
    Bind(weight2_, "weight2", vector3df(0.0f, 0.0f, 0.0f), "Filter_weight2", kEmpty);
}

void FilterEffect::Apply() {
    Write(offsetX_);
    Write(offsetY_);
    Write(offset_);
    // The product goes straight to the shader and the stored row stays unscaled, so the scale does
    // not build up from frame to frame. With a scale of 2, the row (0, 1, 0) is sent as (0, 2, 0).
    Write(weight0_, weight0_.value * scale_);
    Write(weight1_, weight1_.value * scale_);
    Write(weight2_, weight2_.value * scale_);
}

void FlashEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(threshold_, "threshold", vector4df(0.0f, 0.0f, 0.0f, 0.0f), "Flash_threshold", kNoRange);
    Bind(blurOffsetX_, "blurOffsetX", 0.004f, "Flash_blurOffsetX", "[0.0,0.04]");
    Bind(blurOffsetY_, "blurOffsetY", 0.005f, "Flash_blurOffsetY", "[0.0,0.05]");
}

// PostEffects::Begin asks UsesRenderTarget before Render calls this, so the first frame after an
// activation is still captured. From the next frame on Begin leaves the texture alone, and the
// held picture is drawn until OnActivate clears the flag.
void FlashEffect::Apply() {
    PostEffect::Apply();
    captured_ = true;
}

void LensEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(scale_, "scale", -0.25f, "Lens_scale", "[-1.0,1.0]");
    Bind(uvScale_, "uvScale", 1.0f, "Lens_uvScale", "[0.0,2.0]");
    Bind(offsetX_, "offsetX", 0.03125f, "Lens_offsetX", "[-1.0,1.0]");
    Bind(offsetY_, "offsetY", 0.1875f, "Lens_offsetY", "[-1.0,1.0]");
    BindSecondTexture(driver, kLensTexture);
}

void DepthOfFieldProEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(force_, "force", 0.0039f, "DepthOfFieldPro_force", "[-0.05,0.05]");
    Bind(focus_, "focus", 0.68f, "DepthOfFieldPro_focus", "[-0.5,1.5]");
    Bind(range_, "range", 2.04f, "DepthOfFieldPro_range", "[0.0,20.0]");
    BindSecondTexture(driver, kDepthTexture);
}

void DepthOfFieldEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    Bind(scale_, "scale", 0.004f, "DepthOfField_scale", "[-0.5,0.5]");
    Bind(focus_, "focus", 1.0f, "DepthOfField_focus", "[0.0,1.0]");
}

void RadialBlurEffect::SetMaterial(const MaterialPtr& material, lumora::video::IVideoDriver& driver) {
    PostEffect::SetMaterial(material, driver);
    // This centre is a placeholder that PostEffects::Init replaces with the middle of the captured
    // area. SetCentre has to come after SetMaterial, which would otherwise overwrite it.
    Bind(centre_, "center", vector2df(0.5f, 0.5f), "RadialBlur_center", kEmpty);
    Bind(scale_, "scale", -0.01f, "RadialBlur_scale", "[-0.1,0.1]");
}
