#pragma once

#include "plume/base/Matrix.h"
#include "plume/render/RenderHandler.h"

#include <string>
#include <vector>

namespace testsupport {

// A player render handler that draws nothing (its bitmaps only measure) and keeps one line per call that
// shapes, masks, text and bitmaps make, in order, and apart the matrices set. Installed while it lives.
class PlumeRecordingRenderer : public plume::RenderHandler {
public:
    PlumeRecordingRenderer();
    ~PlumeRecordingRenderer() override;

    // Lines that start with `prefix`.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;

    plume::BitmapInfo* createBitmapInfo(const plume::BitmapInfo::Params& params) override;
    plume::BitmapInfo::Params createBitmapInfoParams(lumora::video::ITexture* texture) override;
    void beginDisplay(const plume::Color&, int, int, int, int, float, float, float, float) override {}
    void endDisplay() override {}
    void setBlendMode(plume::BlendMode::id mode) override;
    void setTarget(plume::BitmapInfo*) override {}
    void clearFrameBuffer() override {}
    void readFrameBuffer(int, int, int, int, uint8_t*) override {}
    void setBufferCapacity(BufferMode, int) override {}
    void setContext(plume::PlayerContext*) override {}
    void setMatrix(const plume::Matrix& matrix) override { matrices.push_back(matrix); }
    void setCxForm(const plume::CxForm&) override {}
    void drawMeshStrip(const float* points, int count) override;
    void drawTriangleList(const float* points, const plume::EdgeAA* edges, int count, const uint16_t* indices,
                          int indexCount) override;
    void drawLineStrip(const float* points, int count) override;
    void fillStyleDisable(int side) override;
    void fillStyleColor(int side, const plume::Color& color) override;
    void fillStyleBitmap(int side, plume::BitmapInfo* bitmap, const plume::Matrix& matrix,
                         BitmapWrapMode wrap) override;
    void lineStyleDisable() override {}
    void lineStyleColor(const plume::Color& color) override;
    void lineStyleWidth(float) override {}
    void drawBitmap(const plume::Matrix& matrix, plume::BitmapInfo* bitmap, const plume::Rect& coords,
                    const plume::Rect& uvCoords, const plume::Color& color) override;
    bool isVisible(const plume::Rect&) override { return true; }
    void open() override {}
    void beginSubmitMask() override { lines.push_back("beginSubmitMask"); }
    void endSubmitMask() override { lines.push_back("endSubmitMask"); }
    void disableMask() override { lines.push_back("disableMask"); }

    std::vector<std::string> lines;
    std::vector<plume::Matrix> matrices;

private:
    plume::RenderHandler* previous_;
};

} // namespace testsupport
