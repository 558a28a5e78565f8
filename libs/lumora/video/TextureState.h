#pragma once

// The state block of ITexture, shared by a texture and its aliases. Only the texture's own sources
// include it.
#include "lumora/io/IAttributes.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/TexturePolicy.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <string>

namespace lumora {
namespace video {
namespace texturestate {

// Fields of the descriptor word.
constexpr uint32_t kTwoBits = 2;
constexpr uint32_t kThreeBits = 3;
constexpr uint32_t kSixBits = 6;
constexpr uint32_t kTypeShift = 0;
constexpr uint32_t kLayoutShift = 3;
constexpr uint32_t kFormatShift = 6;
constexpr uint32_t kUsageShift = 12;
constexpr uint32_t kMinFilterShift = 14;
constexpr uint32_t kMagFilterShift = 17;
constexpr uint32_t kWrapShift = 20; // S, then T and R three bits apart
constexpr uint32_t kCompareModeShift = 29;
constexpr uint32_t kAxisCount = 3;

// The compare and alpha word: bit 13 compares R to the texture, bits 14-15 the alpha texture's channel.
constexpr uint16_t kCompareRToTextureBit = 0x2000;
constexpr uint32_t kAlphaChannelShift = 14;
constexpr uint16_t kNoAlphaTextureWord = 0xC000;

// An empty attribute set to carry a texture's sampling state across a recreation.
boost::intrusive_ptr<io::IAttributes> makeAttributeSet();

} // namespace texturestate

struct ITexture::STextureState {
    std::string sourcePath;
    int32_t sourceOffset = 0;
    int32_t sourceSize = -1;
    uint8_t* clientData = nullptr;
    // levelCount + 1 running offsets of the levels in one face's chain, then the dirty bits of
    // faces x levels (bit face x levels + level).
    uint32_t* levelTable = nullptr;
    IVideoDriver* driver = nullptr;
    boost::intrusive_ptr<ITexture> proxy;
    boost::intrusive_ptr<ITexture> alpha;
    boost::intrusive_ptr<CTexturePolicy> policy;
    std::atomic<uint8_t> loadMarks{0}; // E_TEXTURE_LOAD_MARK, changed by loading tasks too
    uint32_t descriptor = 0;
    uint16_t compareAndAlpha = texturestate::kNoAlphaTextureWord;
    uint16_t dirty = 0;
    uint8_t flags = 0;
    uint8_t mapState = 0;        // nesting in bits 0-4, access in bits 5-7
    uint8_t mappedFaceLevel = 0; // face in bits 0-2, level above
    uint8_t levelCount = 1;
    float anisotropy = 1.0f;
    float lodBias = 0.0f;
    float minLOD = 0.0f;
    float maxLOD = 0.0f;
    uint32_t lastBindStamp = 0;
    std::atomic<uint32_t> lastUseStamp{0}; // the policy reads it on loading threads
};

} // namespace video
} // namespace lumora
