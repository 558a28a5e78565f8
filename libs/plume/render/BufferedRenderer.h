#pragma once

#include "plume/base/Array.h"
#include "plume/render/BlendSlots.h"
#include "plume/render/FrameOccluders.h"
#include "plume/render/MaterialData.h"
#include "plume/render/Vertex.h"

#include "lumora/math/Color.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Rect.h"
#include "lumora/video/ITexture.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {
class CVertexStreams;
class IBuffer;
class IVideoDriver;
} // namespace video
} // namespace lumora

namespace plume {

class TextureCache;

struct Filter;
struct Rect;

// Collects the triangles of the render handler into batches, each drawn with one engine call with the
// material of the active blend slot. A batch never holds more vertices than 16-bit indices reach.
class BufferedRenderer {
public:
    static constexpr int kInitialCapacity = 1024;
    static constexpr int kMaxBatchVertices = 65536;
    static constexpr uint16_t kTriangleStrip = 4;
    static constexpr uint16_t kTriangleList = 6;

    struct Batch {
        uint16_t primitive = kTriangleStrip;
        int firstVertex = 0;
        int firstIndex = 0;
        int vertexCount = 0;
        int indexCount = 0;
        bool opaque = true; // every vertex's alpha full
    };

    // The displacement-map pass's state.
    struct Displacement {
        boost::intrusive_ptr<lumora::video::ITexture> map;
        int component[2] = {0, 0};
        float mapPoint[2] = {0, 0};
        float scale[2] = {0, 0};
        float mapScale[2] = {0, 0};
    };

    explicit BufferedRenderer(lumora::video::IVideoDriver* driver);
    // Streams of the Vertex layout over the buffer: position, texture coordinates and colour.
    static boost::intrusive_ptr<lumora::video::CVertexStreams>
    makeVertexStreams(const boost::intrusive_ptr<lumora::video::IBuffer>& buffer);
    ~BufferedRenderer();

    // The slots' materials from the three effects of the scene database file.
    void createBlendModeMaterials(const char* effectsFile);
    void createBlendModeMaterial(const boost::intrusive_ptr<lumora::video::CMaterialRenderer>& renderer,
                                 int slot, const char* technique);

    // One strip or list of n vertices; a strip joins the batch's strip through degenerate triangles.
    void queueBuffer(const Vertex* vertices, int n, uint16_t primitive);
    void queueIndexedTriangles(const Vertex* vertices, int n, const uint16_t* indices, int k);
    void flush();
    void reset();
    void clearTextures();

    void setBlendMode(int mode, int maskLevel, int effectDepth);
    // Depth and colour-write states of masks on the active slot's material: 0 none, 2 submitting a
    // mask, 3 testing against it; other values change nothing.
    enum MaskState { MASK_NONE = 0, MASK_SUBMIT = 2, MASK_TEST = 3 };
    void applyMaskState(int state);
    // Makes a slot active, flushing first when it changes.
    void setActiveSlot(int slot);
    int getActiveSlot() const { return activeSlot_; }
    // The material the active slot draws with: its own, or slot 0's.
    MaterialData& drawingSlot();

    // Makes the texture current, flushing first when it differs.
    void setTexture(lumora::video::ITexture* texture);
    lumora::video::ITexture* getTexture() const { return texture_.get(); }
    void setWhiteTexture(lumora::video::ITexture* texture) { whiteTexture_ = texture; }
    lumora::video::ITexture* getWhiteTexture() const { return whiteTexture_.get(); }
    void setGlyphTexture(lumora::video::ITexture* texture) { glyphTexture_ = texture; }
    // The glyph atlases glyphs are written into: a batch is drawn only once they are unlocked, so the
    // engine has uploaded the glyphs written since. Null for none.
    void setGlyphCaches(TextureCache* deviceGlyphs, TextureCache* bitmapGlyphs) {
        glyphCaches_[0] = deviceGlyphs;
        glyphCaches_[1] = bitmapGlyphs;
    }
    void setAdditiveColor(const lumora::video::SColorf& color);
    void clearAdditiveColor();
    bool hasAdditiveColor() const { return hasAdditive_; }
    void setVideoTextures(lumora::video::ITexture* cb, lumora::video::ITexture* cr);
    void setBlurSize(float size) { blurSize_ = size; }
    float getBlurSize() const { return blurSize_; }
    void setColorMatrix(const lumora::core::matrix4& matrix, const lumora::video::SColorf& offset);
    const Displacement& displacement() const { return displacement_; }
    // The displacement pass for a filter: its map over the source texture's rectangle `texels` of an
    // effect drawn from `frame` into `viewport`; makes slot 20 active.
    void setDisplacementFilter(const Filter& filter, lumora::video::ITexture* map,
                               lumora::video::ITexture* source, const Rect& texels, const Rect& frame,
                               const lumora::core::recti& viewport);
    void setDebugMode(int mode) { debugMode_ = mode; }
    void setBatchingMode(int mode) { batchingMode_ = mode; }
    // Grows the host arrays to hold the count.
    void reserve(int vertices);

    // The opaque fills drawn onto the screen's own target while recording.
    FrameOccluders& occluders() { return occluders_; }

    int getCapacity() const { return capacity_; }
    const Batch& currentBatch() const { return batch_; }
    MaterialData& slot(int index) { return slots_[index]; }
    // The technique of a material for a texture with or without an additive colour: the "-split" twin
    // for a texture with a separate alpha, otherwise without an additive colour the twin for the white
    // texture, alpha-only textures or the others.
    uint8_t techniqueFor(const MaterialData& data, lumora::video::ITexture* texture, bool additive) const;
    // Makes a material's technique the given one, carrying the pass state over.
    static void chooseTechnique(MaterialData& data, uint8_t wanted);
    // Makes the white texture current and sets up the drawing slot's material as a batch of it would be
    // (technique, channels, no added colour), for a draw that does not go through the batch; null when
    // the slot has no material.
    MaterialData* prepareWhiteDraw();

private:
    void grow(int vertices);
    void appendVertex(const Vertex& vertex);
    // A plain list longer than a batch may hold goes in pieces.
    void queueListInPieces(const Vertex* vertices, int n);
    void setDrawParameters(MaterialData& data);
    // Under blend factors that weigh the source by its alpha (or one) and the target by one minus it (or
    // zero), a batch of opaque colour fills drawn by the "-fill" twin (the vertex colour) replaces the
    // target: drawn unblended, the software rasteriser does not read the target under it.
    bool replacesTarget(const MaterialData& data) const;
    void setBlending(MaterialData& data, bool on);
    // Whether a batch drawn now lands on the screen's own target as it is: the whole view, no scissor,
    // every colour channel, neither depth nor stencil tested (no mask).
    bool drawsStraightOntoTheScreen(const MaterialData& data) const;
    void recordOccluders();
    // Colour fills batch apart by opacity, so that the opaque ones go unblended.
    bool changesOpaqueFill(bool opaque) const;
    void prepareDebugMaterial();

    lumora::video::IVideoDriver* driver_;
    int batchingMode_ = 0;
    int debugMode_ = 0;
    int capacity_ = 0;
    boost::intrusive_ptr<lumora::video::IBuffer> vertexBuffer_;
    boost::intrusive_ptr<lumora::video::IBuffer> indexBuffer_;
    boost::intrusive_ptr<lumora::video::CVertexStreams> streams_;
    Batch batch_;
    array<Vertex> vertices_;
    array<uint16_t> indices_;
    MaterialData slots_[SLOT_COUNT];
    boost::intrusive_ptr<lumora::video::ITexture> texture_;
    boost::intrusive_ptr<lumora::video::ITexture> glyphTexture_;
    TextureCache* glyphCaches_[2] = {nullptr, nullptr};
    boost::intrusive_ptr<lumora::video::ITexture> videoCb_;
    boost::intrusive_ptr<lumora::video::ITexture> videoCr_;
    boost::intrusive_ptr<lumora::video::ITexture> whiteTexture_;
    int activeSlot_ = SLOT_NORMAL;
    float blurSize_ = 0;
    lumora::core::matrix4 colorMatrix_;
    lumora::video::SColorf colorOffset_{0, 0, 0, 0};
    bool hasAdditive_ = false;
    lumora::video::SColorf additive_{0, 0, 0, 1};
    Displacement displacement_;
    FrameOccluders occluders_;
};

} // namespace plume
