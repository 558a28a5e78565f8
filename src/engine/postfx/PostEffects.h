#pragma once

#include "engine/postfx/PostEffect.h"
#include "engine/postfx/PostEffectKinds.h"
#include "engine/postfx/PostEffectLayout.h"
#include "engine/postfx/PostEffectsTweakable.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <memory>

namespace lumora {
namespace video {
class CVertexStreams;
class IRenderBuffer;
class IRenderTarget;
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace lumora

// The full-screen post effects: the scene is drawn into an offscreen R5G6B5 texture, which is then
// drawn over the screen through the material of the active effect. The one instance is process-wide.
class PostEffects {
public:
    static constexpr char kEffectFile[] = "/shaders/postProcess/PostEffect.bdae";
    static constexpr char kTextureName[] = "PostEffectRenderTarget";
    static constexpr int32_t kNoEffect = -1;

    static PostEffects* GetInstance();
    // Replaces the process-wide instance with one set up on the driver: texture, render target, quad
    // and the ten effects with their materials.
    static PostEffects* Create(lumora::video::IVideoDriver* driver);
    // Makes instance (new'd) the process-wide one in place of the current.
    static PostEffects* Install(PostEffects* instance);
    static void Destroy();
    virtual ~PostEffects();

    // The scene manager's bracket around its passes 0 to 9: Begin redirects drawing into the render
    // target when the active effect captures; Render draws the captured texture through the effect.
    virtual void Begin();
    virtual void Render();

    // -1 leaves no effect active; another index runs that effect's activation.
    void SetActiveEffect(int32_t index);
    int32_t GetActiveEffect() const { return activeEffect_; }
    PostEffect* GetEffect(int32_t index) const;

    const PostEffectLayout& GetLayout() const { return layout_; }
    lumora::video::ITexture* GetColorTexture() const { return colorTexture_.get(); }
    lumora::video::IRenderTarget* GetRenderTarget() const { return renderTarget_.get(); }
    PostEffectsTweakable& GetTweakable() { return tweakable_; }

protected:
    // Bare: no target, no effects (for stand-ins of the bracket).
    explicit PostEffects(lumora::video::IVideoDriver* driver);

private:
    void Init();
    void CreateTarget();
    void CreateQuad();
    void LoadEffects();

    lumora::video::IVideoDriver* driver_;
    int32_t activeEffect_ = kNoEffect;
    std::array<std::unique_ptr<PostEffect>, kPostEffectCount> effects_;
    boost::intrusive_ptr<lumora::video::IRenderTarget> renderTarget_;
    boost::intrusive_ptr<lumora::video::ITexture> colorTexture_;
    boost::intrusive_ptr<lumora::video::IRenderBuffer> depthBuffer_;
    boost::intrusive_ptr<lumora::video::CVertexStreams> quad_;
    std::array<PostEffectLayout::QuadVertex, 4> quadVertices_{};
    PostEffectLayout layout_;
    // Whether Begin pushed the render target, which Render then pops.
    bool capturing_ = false;
    PostEffectsTweakable tweakable_;
};
