#pragma once

#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/base/SmartPtr.h"
#include "plume/render/BufferedRenderer.h"
#include "plume/render/RenderHandler.h"

#include "lumora/math/Matrix4.h"
#include "lumora/math/Rect.h"
#include "lumora/video/RenderState.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <vector>

namespace lumora {
namespace video {
class IRenderTarget;
class IVideoDriver;
} // namespace video
} // namespace lumora

namespace plume {

class BitmapInfoImpl;
class RenderCache;
class TesselatorAccepter;

class HostInterface;

// The start-up block the host fills: the driver and two optional effect targets with their textures (the
// render handler's), the host, the glyph cache sizes and the glyph scale.
struct InitializationParameters {
    lumora::video::IVideoDriver* driver = nullptr;
    lumora::video::IRenderTarget* renderTarget1 = nullptr;
    lumora::video::ITexture* texture1 = nullptr;
    lumora::video::IRenderTarget* renderTarget2 = nullptr;
    lumora::video::ITexture* texture2 = nullptr;
    HostInterface* host = nullptr;
    int glyphCacheWidth = 0;
    int glyphCacheHeight = 0;
    int bitmapGlyphCacheWidth = 0;
    int bitmapGlyphCacheHeight = 0;
    float glyphScale = 1.0f;
};

// The render handler on the engine: meshes and bitmaps go into the buffered renderer's batches, lines
// are drawn at once, and a frame hands the driver back its transforms, viewport, batching and global
// state as it found them.
class render_handler_lumora : public RenderHandler {
public:
    static constexpr int kEffectTargetSide = 512;
    static constexpr int kScratchVertices = 256;
    static constexpr const char* kEffectsFile = kPlumeEffectsFile;

    enum FillMode { FILL_NONE = 0, FILL_COLOR = 1, FILL_BITMAP_REPEAT = 2, FILL_BITMAP_CLAMP = 3 };

    struct FillStyle {
        int mode = FILL_NONE;
        uint32_t color = 0; // r in the low byte
        smart_ptr<BitmapInfo> bitmap;
        Matrix bitmapMatrix;
        CxForm cxform; // clamped
        bool hasAdditive = false;
    };

    explicit render_handler_lumora(const InitializationParameters& params,
                                   const char* effectsFile = kEffectsFile);
    ~render_handler_lumora() override;

    BitmapInfo* createBitmapInfo(const BitmapInfo::Params& params) override;
    BitmapInfo::Params createBitmapInfoParams(lumora::video::ITexture* texture) override;
    void beginDisplay(const Color& background, int viewportX, int viewportY, int viewportWidth,
                      int viewportHeight, float x0, float x1, float y0, float y1) override;
    void endDisplay() override;
    void beginEffect() override;
    void endEffect(const Effect& effect, const Rect& bounds) override;
    void setBlendMode(BlendMode::id mode) override;
    void setTarget(BitmapInfo* bitmap) override;
    void clearFrameBuffer() override {}
    void readFrameBuffer(int, int, int, int, uint8_t*) override {}
    void setRenderMode(int mode) override { renderer_.setDebugMode(mode); }
    void setBufferCapacity(BufferMode mode, int vertices) override;
    // The context's glyph atlases: the device one is the glyph texture, both are unlocked before a draw.
    void setContext(PlayerContext* context) override;
    lumora::video::IVideoDriver* getVideoDriver() const override { return driver_.get(); }
    void setMatrix(const Matrix& matrix) override { matrix_ = matrix; }
    void setCxForm(const CxForm& cxform) override { cxform_ = cxform; }
    void drawMeshStrip(const float* points, int count) override;
    void drawTriangleList(const float* points, const EdgeAA* edges, int count, const uint16_t* indices,
                          int indexCount) override;
    void drawLineStrip(const float* points, int count) override;
    void fillStyleDisable(int side) override;
    void fillStyleColor(int side, const Color& color) override;
    void fillStyleBitmap(int side, BitmapInfo* bitmap, const Matrix& matrix, BitmapWrapMode wrap) override;
    void lineStyleDisable() override { lineEnabled_ = false; }
    void lineStyleColor(const Color& color) override;
    void lineStyleWidth(float width) override { lineWidth_ = width; }
    void drawBitmap(const Matrix& matrix, BitmapInfo* bitmap, const Rect& coords, const Rect& uvCoords,
                    const Color& color) override;
    void drawVideoBitmap(const Matrix& matrix, BitmapInfo* y, BitmapInfo* cb, BitmapInfo* cr,
                         const Rect& coords, const Rect& uvCoords, const Color& color) override;
    void flush() override { renderer_.flush(); }
    bool isVisible(const Rect& bounds) override;
    void open() override {}
    void reset() override;
    void beginSubmitMask() override;
    void endSubmitMask() override;
    void disableMask() override;
    void beginDisplayCallback() override { renderer_.flush(); }
    void endDisplayCallback() override { applyDisplayTransforms(); }
    FrameOccluders* getFrameOccluders() override { return &renderer_.occluders(); }

    BufferedRenderer& getRenderer() { return renderer_; }
    const FillStyle& getFillStyle(int side) const { return fills_[side]; }
    // The pixel width lines are drawn with under the current matrix.
    float linePixelWidth() const;
    int getEffectDepth() const { return effectDepth_; }
    void setRecordingCache(RenderCache* cache) override { recording_ = cache; }
    RenderCache* getRecordingCache() const override { return recording_; }
    void draw(RenderCache* cache, Character* character) override;
    int getMaskLevel() const { return maskLevel_; }
    float getMaskDepth() const { return maskDepth_; }
    // Whether the mask code takes the geometry (the caller then queues nothing): nested mask shapes
    // are kept as triangles, cut by their parent, and drawn at endSubmitMask.
    bool processMaskIntersection(const Vertex* vertices, int count, const uint16_t* indices, int indexCount,
                                 uint16_t primitive);

private:
    struct SavedState {
        lumora::core::matrix4 transforms[3];
        lumora::core::recti viewport;
        bool batching = false;
        lumora::video::detail::driver::SRenderState renderState;
    };

    // The vertices of fill style 0 for the points, in the scratch array; false when it draws nothing.
    bool makeFillVertices(const float* points, int count, const EdgeAA* edges);
    void applyFillTexture(const FillStyle& fill);
    void growScratch(int count);
    void applyDisplayTransforms();
    void setViewport(const lumora::core::recti& viewport);
    void makeEffectTargets();
    // One pass of the active slot from the current source target into the other one.
    void postProcess(const Rect& source, const Rect& texture);
    // Sets the viewport, colour writes, transparent clear colour and clears everything.
    void clearTarget();
    void drawQuad(const Rect& positions, const Rect& texels, uint32_t color);
    // Draws the current level's triangles at the mask depth in opaque white.
    void renderMaskIntersection();
    void resetMasks();
    // Masks are drawn in depth: the display's target gets its depth (with the stencil, which clears
    // the packed buffer at once) cleared before its first mask of the display, and only then.
    void clearDepthForMasks();

    boost::intrusive_ptr<lumora::video::IVideoDriver> driver_;
    BufferedRenderer renderer_;
    PlayerContext* context_ = nullptr;
    float frameX0_ = 0, frameY0_ = 0, frameWidth_ = 0, frameHeight_ = 0;
    lumora::core::recti viewport_;
    SavedState saved_;
    lumora::core::matrix4 display_[3];
    Matrix matrix_;
    CxForm cxform_;
    FillStyle fills_[2];
    bool lineEnabled_ = false;
    uint32_t lineColor_ = 0;
    float lineWidth_ = 0;
    array<Vertex> scratch_;
    boost::intrusive_ptr<lumora::video::IBuffer> scratchBuffer_;
    boost::intrusive_ptr<lumora::video::CVertexStreams> scratchStreams_;
    smart_ptr<BitmapInfoImpl> white_;
    int effectDepth_ = 0;
    smart_ptr<BitmapInfoImpl> effectTargets_[2];
    BitmapInfoImpl* source_ = nullptr;
    lumora::video::SColor savedClearColor_;
    float maskDepth_ = 0;
    int maskLevel_ = 0;
    lumora::video::IRenderTarget* displayTarget_ = nullptr;
    bool displayDepthCleared_ = false;
    // Per mask level, x and y of its triangles' points; the lists stay allocated for reuse.
    std::vector<std::vector<float>> maskTriangles_;
    std::vector<float> maskScratch_;
    std::unique_ptr<TesselatorAccepter> maskTessellator_;
    RenderCache* recording_ = nullptr;
};

} // namespace plume
