#pragma once

#include <cstdint>
#include <string>

namespace sampledata {

// An uncompressed 24-bit TGA, top row first, of the pixels given top row first as R, G, B bytes.
std::string FormatTga(uint16_t width, uint16_t height, const std::string& rgb);

// The lens effect's picture: a sphere's normals packed as colours (x, y, z from -1..1 to 0..255), the
// flat normal (128, 128, 255) outside the sphere.
std::string SphereNormalTga(uint16_t size);
// The depth-of-field effect's stand-in depth: grey rising from 0 in the top row to 255 in the bottom
// one, the ground nearer than the sky.
std::string FakeDepthTga(uint16_t size);

// Writes "sphere_normal.tga" and "zbuffer_fake.tga" into the folder. False with a message when one
// cannot be written.
bool WritePostEffectTextures(const std::string& folder, std::string& error);

} // namespace sampledata
