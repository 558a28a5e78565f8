// Pixel conversion of a 1024 x 1024 image against a plain copy and a naive per-pixel loop, and ETC1 and
// PVRTC decoding, in pixels per second.
#include "lumora/video/PixelConversion.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace lumora::video;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSide = 1024;
constexpr size_t kPixels = static_cast<size_t>(kSide) * kSide;

Bytes noise(size_t size) {
    std::mt19937 random(7);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

void reportPixels(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPixels));
}

void convertImage(benchmark::State& state, E_PIXEL_FORMAT from, E_PIXEL_FORMAT to) {
    const Bytes source = noise(pixel_format::computeImageSize(from, kSide, kSide, 1));
    Bytes destination(pixel_format::computeImageSize(to, kSide, kSide, 1));
    for (auto _ : state) {
        pixel_format::convert(from, source.data(), 0, to, destination.data(), 0, kSide, kSide, false);
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

void BM_ConvertRGBA8To565(benchmark::State& state) {
    convertImage(state, EPF_R8G8B8A8, EPF_R5G6B5);
}

void BM_Convert565ToRGBA8(benchmark::State& state) {
    convertImage(state, EPF_R5G6B5, EPF_R8G8B8A8);
}

void BM_ConvertBGRToRGB(benchmark::State& state) {
    convertImage(state, EPF_B8G8R8, EPF_R8G8B8);
}

void BM_FlipRGBA8InPlace(benchmark::State& state) {
    Bytes image = noise(kPixels * 4);
    for (auto _ : state) {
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
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

// The obvious loop one would write for each pair of formats.
void BM_NaiveRGBA8To565(benchmark::State& state) {
    const Bytes source = noise(kPixels * 4);
    Bytes destination(kPixels * 2);
    for (auto _ : state) {
        for (size_t i = 0; i < kPixels; ++i) {
            const uint8_t* in = &source[i * 4];
            const uint32_t packed = (in[0] >> 3) << 11 | (in[1] >> 2) << 5 | in[2] >> 3;
            destination[i * 2] = static_cast<uint8_t>(packed);
            destination[i * 2 + 1] = static_cast<uint8_t>(packed >> 8);
        }
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

void BM_Naive565ToRGBA8(benchmark::State& state) {
    const Bytes source = noise(kPixels * 2);
    Bytes destination(kPixels * 4);
    for (auto _ : state) {
        for (size_t i = 0; i < kPixels; ++i) {
            const uint32_t packed = source[i * 2] | source[i * 2 + 1] << 8;
            const uint32_t red = packed >> 11, green = packed >> 5 & 0x3F, blue = packed & 0x1F;
            uint8_t* out = &destination[i * 4];
            out[0] = static_cast<uint8_t>(red << 3 | red >> 2);
            out[1] = static_cast<uint8_t>(green << 2 | green >> 4);
            out[2] = static_cast<uint8_t>(blue << 3 | blue >> 2);
            out[3] = 255;
        }
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

void BM_NaiveBGRToRGB(benchmark::State& state) {
    const Bytes source = noise(kPixels * 3);
    Bytes destination(kPixels * 3);
    for (auto _ : state) {
        for (size_t i = 0; i < kPixels * 3; i += 3) {
            destination[i] = source[i + 2];
            destination[i + 1] = source[i + 1];
            destination[i + 2] = source[i];
        }
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

void BM_DecodePVRTC4(benchmark::State& state) {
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
    Bytes destination(kPixels * 3);
    for (auto _ : state) {
        pixel_format::convert(EPF_COMPRESSED_RGB8_ETC, blocks.data(), 0, EPF_R8G8B8, destination.data(), 0,
                              kSide, kSide, false);
        benchmark::DoNotOptimize(destination.data());
    }
    reportPixels(state);
}

BENCHMARK(BM_MemcpyRGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRGBA8To565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveRGBA8To565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert565ToRGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Naive565ToRGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertBGRToRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveBGRToRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipRGBA8InPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePVRTC4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeETC1)->Unit(benchmark::kMillisecond);

} // namespace
