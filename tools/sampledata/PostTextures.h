#pragma once

#include <cstdint>
#include <string>

namespace sampledata {

constexpr uint8_t kGreyDepth = 8;    // one grey byte a pixel
constexpr uint8_t kColourDepth = 32; // blue, green, red and alpha bytes a pixel

// An uncompressed TGA, top row first, of the pixels of the depth given top row first as the file
// keeps them.
std::string FormatTga(uint16_t width, uint16_t height, uint8_t pixelDepth, const std::string& pixels);

// The lens effect's picture (32 bits): a sphere's normals packed as colours (x, y, z from -1..1 to
// 0..255 in red, green and blue), the flat normal (128, 128, 255) outside the sphere.
std::string SphereNormalTga(uint16_t size);
// The depth-of-field effect's stand-in depth (8-bit grey): rising from 0 in the top row to 255 in the bottom
// one, the ground nearer than the sky.
std::string FakeDepthTga(uint16_t size);

// The clouds' cover (8-bit grey) that the game hands the shaders: soft bands that tile both ways.
std::string CloudTga(uint16_t size);

// Writes "sphere_normal.tga", "zbuffer_fake.tga" and "cloud.tga" into the folder. False with a message when
// one cannot be written.
bool WritePostEffectTextures(const std::string& folder, std::string& error);

} // namespace sampledata
