#pragma once

#include "plume/base/Matrix.h"
#include "support/PlumeNullRenderer.h"

#include <string>
#include <vector>

namespace testsupport {

// A player render handler that draws nothing and keeps one line per call that shapes, masks, text and
// bitmaps make, in order, and apart the matrices set. Installed while it lives.
class PlumeRecordingRenderer : public PlumeNullRenderer {
public:
    // Lines that start with `prefix`.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;

    void setBlendMode(plume::BlendMode::id mode) override;
    void beginEffect() override { lines.push_back("beginEffect"); }
    // "recordInto" and "recordEnd" around a recording, "drawCache" for a replay.
    void setRecordingCache(plume::RenderCache* cache) override;
    plume::RenderCache* getRecordingCache() const override { return recording; }
    void draw(plume::RenderCache* cache, plume::Character* character) override {
        lines.push_back("drawCache");
    }
    // With the bounds: x min, y min, x max, y max.
    void endEffect(const plume::Effect& effect, const plume::Rect& bounds) override;
    void setMatrix(const plume::Matrix& matrix) override { matrices.push_back(matrix); }
    void drawMeshStrip(const float* points, int count) override;
    void drawTriangleList(const float* points, const plume::EdgeAA* edges, int count, const uint16_t* indices,
                          int indexCount) override;
    void drawLineStrip(const float* points, int count) override;
    void fillStyleDisable(int side) override;
    void fillStyleColor(int side, const plume::Color& color) override;
    void fillStyleBitmap(int side, plume::BitmapInfo* bitmap, const plume::Matrix& matrix,
                         BitmapWrapMode wrap) override;
    void lineStyleColor(const plume::Color& color) override;
    void lineStyleWidth(float width) override { lineWidths.push_back(width); }
    void drawBitmap(const plume::Matrix& matrix, plume::BitmapInfo* bitmap, const plume::Rect& coords,
                    const plume::Rect& uvCoords, const plume::Color& color) override;
    void beginSubmitMask() override { lines.push_back("beginSubmitMask"); }
    void endSubmitMask() override { lines.push_back("endSubmitMask"); }
    void disableMask() override { lines.push_back("disableMask"); }

    std::vector<std::string> lines;
    std::vector<plume::Matrix> matrices;
    std::vector<float> lineWidths; // apart from `lines`, as the matrices
    plume::RenderCache* recording = nullptr;
};

} // namespace testsupport
