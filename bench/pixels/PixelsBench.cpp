// Pixel conversion of a 1024 x 1024 image against a plain copy and, pair by pair, against the naive
// per-pixel loop (ratio: ours over the loop); ETC1 and PVRTC decoding, in pixels per second.
#include "common/FloorRatio.h"
#include "lumora/video/PixelConversion.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace lumora::video;
using Bytes = std::vector<uint8_t>;

// Runs pixel_format::convert over whole images of repeatable noise and reports pixels per second.
// For the plain format pairs, compareConversion sets an SConversion, which calls the project's
// converter, beside naiveLoop, which applies a small per-pixel lambda to an identical source. The
// in-place flip, the two block decoders and the memcpy are timed alone. All of them report through
// reportPixels, so their rates share one unit whatever the bytes per pixel.
constexpr uint32_t kSide = 1024;
constexpr size_t kPixels = static_cast<size_t>(kSide) * kSide;

Bytes noise(size_t size) {
    // The fixed seed yields the same bytes for the same size, so runs are comparable and the two
    // sides of a ratio convert equal input.
    std::mt19937 random(7);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

void reportPixels(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPixels));
}

// Converts the whole noise image from one format to another through the project's path.
struct SConversion {
    // Both buffers are sized here by the library for their own format, so the call operator
    // allocates nothing itself and can be timed as it is.
    SConversion(E_PIXEL_FORMAT from, E_PIXEL_FORMAT to)
        : from(from), to(to), source(noise(pixel_format::computeImageSize(from, kSide, kSide, 1))),
          destination(pixel_format::computeImageSize(to, kSide, kSide, 1)) {}
    void operator()() {
        pixel_format::convert(from, source.data(), 0, to, destination.data(), 0, kSide, kSide, false);
        benchmark::DoNotOptimize(destination.data());
    }
    E_PIXEL_FORMAT from, to;
    Bytes source, destination;
};

// The obvious -O3 loop one would write for the pair, over the same bytes.
template <size_t InBytes, size_t OutBytes, class Pixel>
void naiveLoop(SConversion& conversion, Pixel&& convertPixel) {
    // Pixels are taken as tightly packed, with no padding between rows, so InBytes and OutBytes
    // must equal the pixel sizes of the two formats. With 4 and 2, pixel 10 is read at byte 40 and
    // written at byte 20.
    const uint8_t* in = conversion.source.data();
    uint8_t* out = conversion.destination.data();
    for (size_t i = 0; i < kPixels; ++i)
        convertPixel(in + i * InBytes, out + i * OutBytes);
    benchmark::DoNotOptimize(out);
}

template <size_t InBytes, size_t OutBytes, class Pixel>
void compareConversion(benchmark::State& state, E_PIXEL_FORMAT from, E_PIXEL_FORMAT to, Pixel convertPixel) {
    // Each side gets its own buffers, so neither writes into the memory the other works on.
    SConversion ours(from, to);
    SConversion floor(from, to);
    benchsupport::compareWithFloor(state, ours, [&] { naiveLoop<InBytes, OutBytes>(floor, convertPixel); });
    reportPixels(state);
}

// Writes the low byte first whatever the machine's byte order: 0xFC00 is stored as 00 FC.
void store16(uint8_t* out, uint32_t packed) {
    out[0] = static_cast<uint8_t>(packed);
    out[1] = static_cast<uint8_t>(packed >> 8);
}

void BM_RatioRGBA8To565(benchmark::State& state) {
    compareConversion<4, 2>(state, EPF_R8G8B8A8, EPF_R5G6B5, [](const uint8_t* in, uint8_t* out) {
        // Drops the low bits of each channel and ignores alpha. Red 255, green 128 and blue 0
        // become 31, 32 and 0, packed as 0xFC00.
        store16(out, (in[0] >> 3) << 11 | (in[1] >> 2) << 5 | in[2] >> 3);
    });
}

void BM_Ratio565ToRGBA8(benchmark::State& state) {
    compareConversion<2, 4>(state, EPF_R5G6B5, EPF_R8G8B8A8, [](const uint8_t* in, uint8_t* out) {
        const uint32_t packed = in[0] | in[1] << 8;
        const uint32_t red = packed >> 11, green = packed >> 5 & 0x3F, blue = packed & 0x1F;
        // The top bits are repeated in the freed low bits so that the full range is reached: 31
        // becomes 248 | 7 = 255, where a shift alone would stop at 248. A red of 16 becomes 128 |
        // 4 = 132.
        out[0] = static_cast<uint8_t>(red << 3 | red >> 2);
        out[1] = static_cast<uint8_t>(green << 2 | green >> 4);
        out[2] = static_cast<uint8_t>(blue << 3 | blue >> 2);
        out[3] = 255;
    });
}

void BM_RatioBGR8ToRGB8(benchmark::State& state) {
    compareConversion<3, 3>(state, EPF_B8G8R8, EPF_R8G8B8, [](const uint8_t* in, uint8_t* out) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    });
}

void BM_RatioRGB8ToRGBA8(benchmark::State& state) {
    compareConversion<3, 4>(state, EPF_R8G8B8, EPF_R8G8B8A8, [](const uint8_t* in, uint8_t* out) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
    });
}

void BM_RatioRGBA8To4444(benchmark::State& state) {
    compareConversion<4, 2>(state, EPF_R8G8B8A8, EPF_R4G4B4A4, [](const uint8_t* in, uint8_t* out) {
        // Red takes the highest four bits and alpha the lowest: 255, 128, 0, 255 packs to 0xF80F.
        store16(out, (in[0] >> 4) << 12 | (in[1] >> 4) << 8 | (in[2] >> 4) << 4 | in[3] >> 4);
    });
}

void BM_FlipRGBA8InPlace(benchmark::State& state) {
    Bytes image = noise(kPixels * 4);
    for (auto _ : state) {
        // Source and destination are the same buffer, so each iteration works on the result of the
        // one before; the amount of work stays the same.
        pixel_format::convert(EPF_R8G8B8A8, image.data(), 0, EPF_R8G8B8A8, image.data(), 0, kSide, kSide,
                              true);
        benchmark::DoNotOptimize(image.data());
    }
    reportPixels(state);
}

void BM_MemcpyRGBA8(benchmark::State& state) {
    const Bytes source = noise(kPixels * 4);
    Bytes destination(kPixels * 4);
    for (auto _ : state) {
        // Copies 4 MiB per iteration, the size of one RGBA8 image, as the reference for the
        // conversions.
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

void BM_DecodePVRTC4(benchmark::State& state) {
    // At 4 bits per pixel the compressed image takes 512 KiB, while the decoded RGBA8 output takes
    // 4 MiB.
    const Bytes blocks =
        noise(pixel_format::computeMipLevelSize(EPF_COMPRESSED_RGBA_PVRTC_4BPP, kSide, kSide, 0, false));
    Bytes destination(kPixels * 4);
    for (auto _ : state) {
        pixel_format::convert(EPF_COMPRESSED_RGBA_PVRTC_4BPP, blocks.data(), 0, EPF_R8G8B8A8,
                              destination.data(), 0, kSide, kSide, false);
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

void BM_DecodeETC1(benchmark::State& state) {
    const Bytes blocks =
        noise(pixel_format::computeMipLevelSize(EPF_COMPRESSED_RGB8_ETC, kSide, kSide, 0, false));
    // Three bytes per pixel, because this format carries no alpha and is decoded to R8G8B8; the
    // PVRTC case needs four.
    Bytes destination(kPixels * 3);
    for (auto _ : state) {
        pixel_format::convert(EPF_COMPRESSED_RGB8_ETC, blocks.data(), 0, EPF_R8G8B8, destination.data(), 0,
                              kSide, kSide, false);
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

BENCHMARK(BM_MemcpyRGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RatioRGBA8To565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio565ToRGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RatioBGR8ToRGB8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RatioRGB8ToRGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RatioRGBA8To4444)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipRGBA8InPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePVRTC4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeETC1)->Unit(benchmark::kMillisecond);

} // namespace
