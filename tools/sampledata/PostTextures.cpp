#include "sampledata/PostTextures.h"

#include "sampledata/LangFile.h"

#include <algorithm>
#include <cmath>

namespace sampledata {
namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kBitsPerPixel = 24;
constexpr uint8_t kTopRowFirst = 0x20;
constexpr uint16_t kTextureSize = 64;
constexpr float kByteScale = 255.0f;

uint8_t ToByte(float unit) {
    return uint8_t(std::lround(std::min(std::max(unit, 0.0f), 1.0f) * kByteScale));
}

} // namespace

std::string FormatTga(uint16_t width, uint16_t height, const std::string& rgb) {
    std::string file(kHeaderSize, '\0');
    file[2] = char(kTrueColour);
    file[12] = char(width & 0xFF);
    file[13] = char(width >> 8);
    file[14] = char(height & 0xFF);
    file[15] = char(height >> 8);
    file[16] = char(kBitsPerPixel);
    file[17] = char(kTopRowFirst);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) { // the file keeps blue, green, red
        file.push_back(rgb[i + 2]);
        file.push_back(rgb[i + 1]);
        file.push_back(rgb[i]);
    }
    return file;
}

std::string SphereNormalTga(uint16_t size) {
    std::string rgb;
    for (uint16_t row = 0; row < size; ++row)
        for (uint16_t column = 0; column < size; ++column) {
            const float x = (float(column) + 0.5f) / float(size) * 2.0f - 1.0f;
            const float y = 1.0f - (float(row) + 0.5f) / float(size) * 2.0f;
            const float squared = x * x + y * y;
            const bool inside = squared < 1.0f;
            const float z = inside ? std::sqrt(1.0f - squared) : 1.0f;
            rgb.push_back(char(ToByte(((inside ? x : 0.0f) + 1.0f) * 0.5f)));
            rgb.push_back(char(ToByte(((inside ? y : 0.0f) + 1.0f) * 0.5f)));
            rgb.push_back(char(ToByte((z + 1.0f) * 0.5f)));
        }
    return FormatTga(size, size, rgb);
}

std::string FakeDepthTga(uint16_t size) {
    std::string rgb;
    for (uint16_t row = 0; row < size; ++row) {
        const char grey = char(ToByte(size > 1 ? float(row) / float(size - 1) : 0.0f));
        rgb.append(size_t(size) * 3, grey);
    }
    return FormatTga(size, size, rgb);
}

bool WritePostEffectTextures(const std::string& folder, std::string& error) {
    return WriteBinaryFile(folder + "/sphere_normal.tga", SphereNormalTga(kTextureSize), error) &&
           WriteBinaryFile(folder + "/zbuffer_fake.tga", FakeDepthTga(kTextureSize), error);
}

} // namespace sampledata
