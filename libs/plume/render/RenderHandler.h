#pragma once

#include "plume/base/Array.h"
#include "plume/base/Transform.h"
#include "plume/render/BitmapInfo.h"

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
}
} // namespace lumora

namespace plume {

struct Vertex;

class Character;
class FrameOccluders;
class PlayerContext;
struct Color;
struct CxForm;
struct Effect;
struct Matrix;
struct Rect;
class RenderCache;

// Blend modes of the file format (0-14); the renderer's own slots follow.
namespace BlendMode {
using id = int;
}

// The edge flags of a mesh's anti-aliasing triangles: per point, whether it lies on an outer edge (a
// point of flag 0 is faded out), and whether every addition said all its points do.
struct EdgeAA {
    std::vector<uint8_t> flags;
    bool allEdges = true;
};

// What renderScreen, setCursor and setOrientation are given; this system draws one screen with the
// system's pointer, never rotated.
enum ScreenType { SCREEN_MAIN = 0 };
enum OrientationMode { ORIENTATION_NONE = 0 };

// The drawing interface of the player: everything it shows goes through it. The base keeps what every
// implementation shares: pixel snapping, the perspective, the transform stack and the display scales.
class RenderHandler {
public:
    enum BitmapWrapMode { WRAP_REPEAT = 0, WRAP_CLAMP = 1 };
    enum BufferMode { BUFFER_RESTART = 0 };
    enum CursorType { CURSOR_ARROW = 0 };

    static constexpr float kDefaultFocalLength = 1000.0f;
    static constexpr float kDefaultFieldOfView = 90.0f;

    virtual ~RenderHandler();

    virtual BitmapInfo* createBitmapInfo(const BitmapInfo::Params& params) = 0;
    virtual BitmapInfo::Params createBitmapInfoParams(lumora::video::ITexture* texture) = 0;
    virtual void beginDisplay(const Color& background, int viewportX, int viewportY, int viewportWidth,
                              int viewportHeight, float x0, float x1, float y0, float y1) = 0;
    virtual void endDisplay() = 0;
    virtual void beginEffect() {}
    virtual void endEffect(const Effect& effect, const Rect& bounds) {}
    virtual void setBlendMode(BlendMode::id mode) = 0;
    virtual void setTarget(BitmapInfo* bitmap) = 0;
    virtual void clearFrameBuffer() = 0;
    virtual void readFrameBuffer(int x, int y, int width, int height, uint8_t* destination) = 0;
    virtual void setRenderMode(int mode) {}
    virtual void setBufferCapacity(BufferMode mode, int vertices) = 0;
    virtual void setContext(PlayerContext* context) = 0;
    // The engine driver it draws through (bitmap data read their targets back from it), or null.
    virtual lumora::video::IVideoDriver* getVideoDriver() const { return nullptr; }
    virtual void setMatrix(const Matrix& matrix) = 0;
    virtual void setCxForm(const CxForm& cxform) = 0;
    virtual void pushTransform(const Transform& transform, Character* character);
    virtual void popTransform();
    virtual void setPerspective(float fieldOfView, int viewportWidth, int viewportHeight);
    virtual void drawMeshStrip(const float* points, int count) = 0;
    virtual void drawTriangleList(const float* points, const EdgeAA* edges, int count,
                                  const uint16_t* indices, int indexCount) = 0;
    virtual void drawLineStrip(const float* points, int count) = 0;
    virtual void fillStyleDisable(int side) = 0;
    virtual void fillStyleColor(int side, const Color& color) = 0;
    virtual void fillStyleBitmap(int side, BitmapInfo* bitmap, const Matrix& matrix, BitmapWrapMode wrap) = 0;
    virtual void lineStyleDisable() = 0;
    virtual void lineStyleColor(const Color& color) = 0;
    virtual void lineStyleWidth(float width) = 0;
    virtual void drawBitmap(const Matrix& matrix, BitmapInfo* bitmap, const Rect& coords,
                            const Rect& uvCoords, const Color& color) = 0;
    virtual void drawVideoBitmap(const Matrix& matrix, BitmapInfo* y, BitmapInfo* cb, BitmapInfo* cr,
                                 const Rect& coords, const Rect& uvCoords, const Color& color) {}
    virtual void flush() {}
    virtual void renderScreen(ScreenType screen) {}
    virtual void setCursor(CursorType cursor) {}
    virtual bool isVisible(const Rect& bounds) = 0;
    virtual void open() = 0;
    virtual void reset() {}
    virtual void setOrientation(OrientationMode mode) {}
    virtual int getOrientation() const { return ORIENTATION_NONE; }
    // A mask's shapes follow beginSubmitMask, the content it clips endSubmitMask; disableMask ends it.
    virtual void beginSubmitMask() {}
    virtual void endSubmitMask() {}
    virtual void disableMask() {}
    virtual void beginDisplayCallback() {}
    // Where drawing is recorded as well, or null; a handler that cannot replay records nothing.
    virtual void setRecordingCache(RenderCache* cache) {}
    virtual RenderCache* getRecordingCache() const { return nullptr; }
    // Replays a recorded cache with the character's current matrix and colour transform.
    virtual void draw(RenderCache* cache, Character* character) {}
    virtual void endDisplayCallback() {}
    // The opaque fills drawn straight onto the screen, for a host that keeps its scene out from under
    // them; null for a handler that does not record them.
    virtual FrameOccluders* getFrameOccluders() { return nullptr; }

    bool pixelSnapping = true;
    float focalLength = kDefaultFocalLength;
    float fieldOfView = kDefaultFieldOfView;
    float cosineTerm = 1.0f;
    int perspectiveWidth = 0;
    int perspectiveHeight = 0;
    float displayScale = 1.0f;
    float snapScale = 1.0f;
    float inverseSnapScale = 1.0f;
    int displayArgument = 0;

    int transformDepth() const { return transforms_.size(); }
    // The top of the transform stack and what pushed it; only while the stack is not empty.
    const Transform& topTransform() const { return transforms_.back(); }
    Character* topTransformOwner() const { return transformOwners_.back(); }
    // Under a 3D container's transform, each stage point is placed in 3D by the top transform and seen
    // from the eye at the focal length in front of the stage centre; the mask depth in z stays.
    void projectVertices(Vertex* vertices, int count) const;

private:
    array<Transform> transforms_;
    array<Character*> transformOwners_;
};

// The player's one render handler, or null; the handler's owner installs and clears it.
RenderHandler* getRenderHandler();
void setRenderHandler(RenderHandler* handler);

} // namespace plume
