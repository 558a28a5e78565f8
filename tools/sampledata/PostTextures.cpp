/*
 * Computes small pictures from formulas and wraps them as uncompressed TGA files. Each generator
 * builds its pixels top row first and hands them to FormatTga, which puts the header in front; the
 * last function saves three of them at one fixed size. No source picture is read, so the results
 * depend on the size alone.
 */
#include "sampledata/PostTextures.h"

#include "sampledata/LangFile.h"

#include <algorithm>
#include <cmath>

namespace sampledata {
namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kGreyscale = 3;
constexpr uint8_t kAlphaBits = 8;
constexpr uint8_t kTopRowFirst = 0x20;
constexpr uint16_t kPostTextureSize = 64;
constexpr float kByteScale = 255.0f;
constexpr uint8_t kPostOpaque = 255;

// Clamps first, then rounds to the nearest byte: 0.5 becomes 127.5 and so 128, and anything above
// 1 becomes 255.
uint8_t ToByte(float unit) {
    return uint8_t(std::lround(std::min(std::max(unit, 0.0f), 1.0f) * kByteScale));
}

} // namespace

std::string FormatTga(uint16_t width, uint16_t height, uint8_t pixelDepth, const std::string& pixels) {
    // Bytes not set below stay zero, which in a TGA means no identifier, no colour map and an
    // origin at 0. The pixel string is not measured against the size, so the caller must pass
    // width * height pixels of the given depth.
    std::string file(kHeaderSize, '\0');
    file[2] = char(pixelDepth == kGreyDepth ? kGreyscale : kTrueColour);
    file[12] = char(width & 0xFF);
    file[13] = char(width >> 8);
    file[14] = char(height & 0xFF);
    file[15] = char(height >> 8);
    file[16] = char(pixelDepth);
    // The low four bits hold the alpha depth, so a colour picture gets 0x20 | 8 = 0x28 and a grey
    // one 0x20.
    file[17] = char(kTopRowFirst | (pixelDepth == kColourDepth ? kAlphaBits : 0));
    return file + pixels;
}

std::string SphereNormalTga(uint16_t size) {
    std::string pixels;
    for (uint16_t row = 0; row < size; ++row)
        for (uint16_t column = 0; column < size; ++column) {
            // Samples pixel centres: at size 64, x runs from -0.984 to 0.984. y is turned round so
            // that up is positive although rows run downwards.
            const float x = (float(column) + 0.5f) / float(size) * 2.0f - 1.0f;
            const float y = 1.0f - (float(row) + 0.5f) / float(size) * 2.0f;
            const float squared = x * x + y * y;
            const bool inside = squared < 1.0f;
            const float z = inside ? std::sqrt(1.0f - squared) : 1.0f;
            // Blue is stored first, so z goes in before y and x.
            pixels.push_back(char(ToByte((z + 1.0f) * 0.5f)));
            pixels.push_back(char(ToByte(((inside ? y : 0.0f) + 1.0f) * 0.5f)));
            pixels.push_back(char(ToByte(((inside ? x : 0.0f) + 1.0f) * 0.5f)));
            pixels.push_back(char(kPostOpaque));
        }
    return FormatTga(size, size, kColourDepth, pixels);
}

std::string FakeDepthTga(uint16_t size) {
    std::string pixels;
    // A single row would divide by zero, hence the test. At size 64, row 1 gives 1 / 63, byte 4.
    for (uint16_t row = 0; row < size; ++row)
        pixels.append(size, char(ToByte(size > 1 ? float(row) / float(size - 1) : 0.0f)));
    return FormatTga(size, size, kGreyDepth, pixels);
}

std::string CloudTga(uint16_t size) {
    constexpr float kTwoPi = 6.2831853f;
    std::string pixels;
    for (uint16_t row = 0; row < size; ++row)
        for (uint16_t column = 0; column < size; ++column) {
            // Divides by size, not size - 1, so the column after the last would equal column 0 and
            // the edges join.
            const float u = float(column) / float(size) * kTwoPi;
            const float v = float(row) / float(size) * kTwoPi;
            // Whole multiples of u and v keep the wave periodic. The sum stays within 0.125 to
            // 0.875, bytes 32 to 223, so ToByte never clips it.
            const float cover = 0.5f + 0.25f * (std::sin(u) * std::cos(v) + std::sin(2.0f * u + v) * 0.5f);
            pixels.push_back(char(ToByte(cover)));
        }
    return FormatTga(size, size, kGreyDepth, pixels);
}

bool WritePostEffectTextures(const std::string& folder, std::string& error) {
    return WriteBinaryFile(folder + "/sphere_normal.tga", SphereNormalTga(kPostTextureSize), error) &&
           WriteBinaryFile(folder + "/zbuffer_fake.tga", FakeDepthTga(kPostTextureSize), error) &&
           WriteBinaryFile(folder + "/cloud.tga", CloudTga(kPostTextureSize), error);
}

} // namespace sampledata
