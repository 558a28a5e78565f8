#pragma once

#include "plume/render/RenderHandler.h"

namespace testsupport {

// A player render handler that draws nothing; its bitmaps only measure. Installed while it lives.
class PlumeNullRenderer : public plume::RenderHandler {
public:
    PlumeNullRenderer() : previous_(plume::getRenderHandler()) { plume::setRenderHandler(this); }
    ~PlumeNullRenderer() override { plume::setRenderHandler(previous_); }
    PlumeNullRenderer(const PlumeNullRenderer&) = delete;
    PlumeNullRenderer& operator=(const PlumeNullRenderer&) = delete;

    plume::BitmapInfo* createBitmapInfo(const plume::BitmapInfo::Params& params) override {
        return new plume::BitmapInfo(params.kind, params.width, params.height);
    }
    plume::BitmapInfo::Params createBitmapInfoParams(lumora::video::ITexture* texture) override {
        plume::BitmapInfo::Params params;
        params.texture = texture;
        return params;
    }
    void beginDisplay(const plume::Color&, int, int, int, int, float, float, float, float) override {}
    void endDisplay() override {}
    void setBlendMode(plume::BlendMode::id) override {}
    void setTarget(plume::BitmapInfo*) override {}
    void clearFrameBuffer() override {}
    void readFrameBuffer(int, int, int, int, uint8_t*) override {}
    void setBufferCapacity(BufferMode, int) override {}
    void setContext(plume::PlayerContext*) override {}
    void setMatrix(const plume::Matrix&) override {}
    void setCxForm(const plume::CxForm&) override {}
    void drawMeshStrip(const float*, int) override {}
    void drawTriangleList(const float*, const plume::EdgeAA*, int, const uint16_t*, int) override {}
    void drawLineStrip(const float*, int) override {}
    void fillStyleDisable(int) override {}
    void fillStyleColor(int, const plume::Color&) override {}
    void fillStyleBitmap(int, plume::BitmapInfo*, const plume::Matrix&, BitmapWrapMode) override {}
    void lineStyleDisable() override {}
    void lineStyleColor(const plume::Color&) override {}
    void lineStyleWidth(float) override {}
    void drawBitmap(const plume::Matrix&, plume::BitmapInfo*, const plume::Rect&, const plume::Rect&,
                    const plume::Color&) override {}
    bool isVisible(const plume::Rect&) override { return true; }
    void open() override {}

private:
    plume::RenderHandler* previous_;
};

} // namespace testsupport
