#include "support/PlumeRecordingRenderer.h"

#include "plume/base/Color.h"
#include "plume/base/Rect.h"

#include <cstdio>

namespace testsupport {

namespace {

std::string recordedNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string points(const float* xy, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += " (" + recordedNumber(xy[2 * i]) + ", " + recordedNumber(xy[2 * i + 1]) + ")";
    return out;
}

std::string colour(const plume::Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

} // namespace

std::vector<std::string> PlumeRecordingRenderer::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

void PlumeRecordingRenderer::setBlendMode(plume::BlendMode::id mode) {
    lines.push_back("setBlendMode " + std::to_string(mode));
}

void PlumeRecordingRenderer::setRecordingCache(plume::RenderCache* cache) {
    lines.push_back(cache ? "recordInto" : "recordEnd");
    recording = cache;
}

void PlumeRecordingRenderer::endEffect(const plume::Effect& effect, const plume::Rect& bounds) {
    lines.push_back("endEffect " + recordedNumber(bounds.xMin) + " " + recordedNumber(bounds.yMin) + " " +
                    recordedNumber(bounds.xMax) + " " + recordedNumber(bounds.yMax));
}

void PlumeRecordingRenderer::drawMeshStrip(const float* xy, int count) {
    lines.push_back("drawMeshStrip" + points(xy, count));
}

void PlumeRecordingRenderer::drawTriangleList(const float* xy, const plume::EdgeAA* edges, int count,
                                              const uint16_t* indices, int indexCount) {
    lines.push_back(std::string("drawTriangleList") + (edges ? " aa " : " ") + std::to_string(count) + " " +
                    std::to_string(indexCount));
}

void PlumeRecordingRenderer::drawLineStrip(const float* xy, int count) {
    lines.push_back("drawLineStrip" + points(xy, count));
}

void PlumeRecordingRenderer::fillStyleDisable(int side) {
    lines.push_back("fillStyleDisable " + std::to_string(side));
}

void PlumeRecordingRenderer::fillStyleColor(int side, const plume::Color& color) {
    lines.push_back("fillStyleColor " + std::to_string(side) + " " + colour(color));
}

void PlumeRecordingRenderer::fillStyleBitmap(int side, plume::BitmapInfo*, const plume::Matrix&,
                                             BitmapWrapMode wrap) {
    lines.push_back("fillStyleBitmap " + std::to_string(side) + " wrap " + std::to_string(int(wrap)));
}

void PlumeRecordingRenderer::lineStyleColor(const plume::Color& color) {
    lines.push_back("lineStyleColor " + colour(color));
}

void PlumeRecordingRenderer::drawBitmap(const plume::Matrix&, plume::BitmapInfo*, const plume::Rect& coords,
                                        const plume::Rect& uv, const plume::Color& color) {
    lines.push_back("drawBitmap" + points(&coords.xMin, 2) + points(&uv.xMin, 2) + " " + colour(color));
}

} // namespace testsupport
