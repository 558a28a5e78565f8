// Decoding a 1024 x 1024 RGBA PNG through the engine's PNG loader against libpng's simplified API
// decoding the same bytes into a caller's buffer (ratio: ours over libpng), from memory and from a file.
#include "common/FloorRatio.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/TwfReadFile.h"
#include "lumora/video/ImageLoaderPNG.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSide = 1024;
constexpr uint32_t kRgbaBytes = 4;
constexpr int kRgbaColourType = 6;

// Smooth gradients with some noise, so that the filters and deflate have the work of a real texture.
std::string texturePng() {
    testsupport::PngImage image;
    image.width = image.height = kSide;
    image.colorType = kRgbaColourType;
    image.rows.resize(static_cast<size_t>(kSide) * kSide * kRgbaBytes);
    uint32_t state = 99;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            state = state * 1664525u + 1013904223u;
            uint8_t* pixel = &image.rows[(static_cast<size_t>(y) * kSide + x) * kRgbaBytes];
            pixel[0] = static_cast<uint8_t>(x / 4 + (state >> 29));
            pixel[1] = static_cast<uint8_t>(y / 4 + (state >> 30));
            pixel[2] = static_cast<uint8_t>((x + y) / 8);
            pixel[3] = static_cast<uint8_t>(255 - (state >> 28));
        }
    return testsupport::encodePng(image);
}

// libpng's simplified API into one buffer of 8-bit RGBA.
void decodeWithLibpng(const std::string& bytes, std::vector<uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) std::abort();
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) std::abort();
}

void checkSize(const boost::intrusive_ptr<lumora::video::CImage>& image) {
    if (!image || image->getSize().Width != kSide) std::abort();
}

void BM_RatioPngFromMemory(benchmark::State& state) {
    const std::string bytes = texturePng();
    const lumora::video::CImageLoaderPNG loader;
    std::vector<uint8_t> pixels;
    benchsupport::compareWithFloor(
        state,
        [&] {
            const lumora::io::ReadFilePtr file = lumora::io::createMemoryReadFile(
                bytes.data(), static_cast<int32_t>(bytes.size()), "t.png", false);
            checkSize(loader.loadImage(file.get()));
        },
        [&] { decodeWithLibpng(bytes, pixels); });
}
BENCHMARK(BM_RatioPngFromMemory)->Unit(benchmark::kMillisecond);

// From a file: the floor reads the file whole first, as a caller of the simplified API from memory does.
void BM_RatioPngFromFile(benchmark::State& state) {
    twf::Globals& globals = twf::Globals::create(0, nullptr);
    globals.init();
    testsupport::TempDir folder;
    twf::Fs fs;
    fs.setBundlePath(folder.path().c_str());
    const std::string path = folder.file("texture.png");
    std::ofstream(path, std::ios::binary) << texturePng();
    const lumora::video::CImageLoaderPNG loader;
    std::vector<uint8_t> pixels;
    benchsupport::compareWithFloor(
        state, [&] { checkSize(loader.loadImage(lumora::io::createReadFile("texture.png").get())); },
        [&] {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            decodeWithLibpng(bytes, pixels);
        });
}
BENCHMARK(BM_RatioPngFromFile)->Unit(benchmark::kMillisecond);

} // namespace
