/*
 * Captures the scene in a texture and draws it back over the screen through the active effect's
 * material. Create builds the shared objects once; after that a frame calls Begin, draws the scene
 * and calls Render, with capturing_ telling Render whether there is a target to pop. When the
 * driver, target, quad or effect is missing, the steps that need it are skipped.
 */
#include "engine/postfx/PostEffects.h"

#include "core/memory/GameNew.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/RenderBuffer.h"
#include "lumora/video/RenderTarget.h"
#include "lumora/video/TextureManager.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/opengles/CommonGLDriverBase.h"

namespace {

PostEffects* activePostEffects = nullptr;

constexpr lumora::video::E_ANTIALIASING_SETTING kNoAntialiasing = lumora::video::E_ANTIALIASING_SETTING(-1);
constexpr uint32_t kQuadCorners = 4;
using GLRenderTarget = lumora::video::CCommonGLDriverBase::CRenderTargetBase;

} // namespace

constexpr char PostEffects::kEffectFile[];
constexpr char PostEffects::kTextureName[];

PostEffects* PostEffects::GetInstance() {
    return activePostEffects;
}

// Install destroys the previous instance before Init runs, so the old texture is dropped before
// the new one is added under the same name.
PostEffects* PostEffects::Create(lumora::video::IVideoDriver* driver) {
    PostEffects* made = Install(GAME_NEW PostEffects(driver));
    made->Init();
    return made;
}

PostEffects* PostEffects::Install(PostEffects* replacement) {
    Destroy();
    activePostEffects = replacement;
    return activePostEffects;
}

void PostEffects::Destroy() {
    delete activePostEffects;
    activePostEffects = nullptr;
}

PostEffects::PostEffects(lumora::video::IVideoDriver* driver)
    : driver_(driver), tweakable_(*this, &activeEffect_) {}

PostEffects::~PostEffects() {
    // Covers an instance that is deleted directly instead of through Destroy, so GetInstance does
    // not return a dangling pointer.
    if (activePostEffects == this) activePostEffects = nullptr;
    // The effects go first because their materials were given the colour texture; after that it is
    // dropped from the texture manager.
    for (std::unique_ptr<PostEffect>& effect : effects_)
        effect.reset();
    if (driver_ && colorTexture_) driver_->getTextureManager().dropTexture(colorTexture_);
    depthBuffer_.reset();
    quad_.reset();
    renderTarget_.reset();
}

// Without a driver nothing is created, the effect slots stay null and Begin and Render return
// early. Mipmaps are switched off while the textures are made and loaded, then put back to the
// caller's setting.
void PostEffects::Init() {
    if (!driver_) return;
    const lumora::core::dimension2d<int32_t> screen = driver_->getCurrentRenderTargetSize();
    layout_ = PostEffectLayout::ForScreen(screen.Width, screen.Height);
    const bool mipmaps = driver_->isOptionOn(lumora::video::EDO_MIPMAPS);
    driver_->setOption(lumora::video::EDO_MIPMAPS, false);
    CreateTarget();
    CreateQuad();
    LoadEffects();
    // The cast relies on CreatePostEffect making a RadialBlurEffect for this number.
    if (auto* blur = static_cast<RadialBlurEffect*>(effects_[kRadialBlurEffect].get()))
        blur->SetCentre(layout_.Centre());
    driver_->setOption(lumora::video::EDO_MIPMAPS, mipmaps);
}

void PostEffects::CreateTarget() {
    lumora::video::STextureDesc desc;
    desc.PixelFormat = lumora::video::EPF_R5G6B5;
    desc.Width = uint32_t(layout_.textureSize);
    desc.Height = desc.Width;
    desc.IsRenderTarget = true;
    colorTexture_ = driver_->getTextureManager().addTexture(kTextureName, desc, false).first;
    // Leaves renderTarget_ null, which Begin and Render take as the sign that there is nothing to
    // show.
    if (!colorTexture_) return;
    colorTexture_->setMinFilter(lumora::video::ETFT_LINEAR);
    colorTexture_->setMagFilter(lumora::video::ETFT_LINEAR);
    const lumora::core::dimension2d<int32_t> bufferSize(layout_.textureSize, layout_.textureSize);
    depthBuffer_ = driver_->createRenderBuffer(bufferSize, lumora::video::EPF_DEPTH16);
    renderTarget_ = driver_->createMultipleRenderTarget(kNoAntialiasing);
    // Only the OpenGL drivers' targets take attachments; without them nothing is captured.
    auto* target = dynamic_cast<GLRenderTarget*>(renderTarget_.get());
    if (!target || !depthBuffer_ || !target->attach(lumora::video::ERTA_COLOR, colorTexture_.get(), 0, 0) ||
        !target->attach(lumora::video::ERTA_DEPTH, depthBuffer_.get()))
        renderTarget_.reset();
}

void PostEffects::CreateQuad() {
    quadVertices_ = layout_.QuadVertices();
    quad_ = lumora::video::CVertexStreams::createWithTexCoords(1, 0);
    const boost::intrusive_ptr<lumora::video::IBuffer> buffer =
        driver_->createBuffer(lumora::video::EBT_VERTEX, lumora::video::EBU_NONE,
                              uint32_t(sizeof(quadVertices_)), quadVertices_.data(), false);
    if (!quad_ || !buffer) {
        quad_.reset();
        return;
    }
    quad_->setStreams(buffer, 0xFFFFFFFF, false, false);
    quad_->setVertexCount(kQuadCorners);
}

void PostEffects::LoadEffects() {
    const lumora::collada::CColladaDatabase database(kEffectFile);
    for (int32_t index = 0; index < kPostEffectCount; ++index) {
        effects_[index] = CreatePostEffect(index);
        const char* name = PostEffectName(index);
        const boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer =
            database.constructEffect(driver_, name, nullptr);
        const boost::intrusive_ptr<lumora::video::CMaterial> material =
            lumora::video::CMaterial::allocate(renderer, name, 0);
        effects_[index]->SetMaterial(material, *driver_);
        // The texture object stays the same while its contents change with each capture, so
        // binding it once per material is enough.
        if (material && renderer)
            material->setParameter(renderer->getParameterID("texture0", 0), 0, colorTexture_.get());
    }
}

void PostEffects::SetActiveEffect(int32_t index) {
    // The number is stored even when it is out of range; GetEffect then gives null and no effect
    // is drawn. Selecting the current effect again still runs its activation, which makes flash
    // capture a new frame.
    activeEffect_ = index;
    if (PostEffect* effect = GetEffect(index)) effect->OnActivate();
}

PostEffect* PostEffects::GetEffect(int32_t index) const {
    return index >= 0 && index < kPostEffectCount ? effects_[index].get() : nullptr;
}

void PostEffects::Begin() {
    PostEffect* effect = GetEffect(activeEffect_);
    // On this return the scene is drawn straight to the current target and capturing_ stays false,
    // so Render has nothing to pop.
    if (!effect || !renderTarget_ || !effect->UsesRenderTarget()) return;
    driver_->pushRenderTarget(renderTarget_);
    // The viewport is set on the current target, so the push has to come first.
    driver_->getCurrentRenderTarget()->setViewport(layout_.viewport);
    driver_->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
    capturing_ = true;
}

void PostEffects::Render() {
    PostEffect* effect = GetEffect(activeEffect_);
    if (!effect) return;
    // The target is popped before the quad is drawn; otherwise the quad would land in the texture
    // it reads from. When flash skipped the capture, the texture still holds the earlier frame and
    // is drawn again.
    if (capturing_) driver_->popRenderTarget();
    capturing_ = false;
    // Nothing was ever captured without a target.
    if (!renderTarget_ || !quad_) return;
    // Batching is off for this draw alone, and the previous setting is restored at the end.
    const bool batching = driver_->isOptionOn(lumora::video::EDO_BATCHING);
    driver_->beginScene2D();
    driver_->setOption(lumora::video::EDO_BATCHING, false);
    effect->Apply();
    driver_->setMaterial(effect->GetMaterial(), nullptr);
    lumora::video::CPrimitiveStream strip;
    // No indices are used: the four corners in buffer order form two triangles.
    strip.indexType = lumora::video::EIT_NONE;
    strip.indexCount = kQuadCorners;
    strip.endVertex = kQuadCorners;
    strip.primitiveType = lumora::video::EPT_TRIANGLE_STRIP;
    driver_->draw(quad_, strip, nullptr, nullptr);
    driver_->endScene2D();
    driver_->setOption(lumora::video::EDO_BATCHING, batching);
}
