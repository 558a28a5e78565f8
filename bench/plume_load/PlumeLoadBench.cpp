// Reading a 2 MB compressed movie (shapes, placements, labels and the player's bitmap tags) with
// createMovie, against inflating its body alone with zlib: what the tag loop and the loaders add to
// decompression. Without a render handler the bitmaps are inflated and handed over but not uploaded.
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <zlib.h>

namespace {

constexpr int kBitmaps = 32;
constexpr int kBitmapSide = 128; // 64 KB of pixels each
constexpr int kShapes = 2000;

std::string bigMovie() {
    swf::SwfWriter movie;
    movie.compressed = true;
    movie.frameCount = 100;
    std::string pixels(kBitmapSide * kBitmapSide * 4, '\0');
    uint32_t noise = 2463534242u; // xorshift: the pixels do not compress, so the movie stays large
    for (int b = 0; b < kBitmaps; ++b) {
        for (char& c : pixels) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            c = char(noise);
        }
        movie.tags.bitmapData(uint16_t(1 + b), kBitmapSide, kBitmapSide, true, pixels);
    }
    for (int s = 0; s < kShapes; ++s) {
        movie.tags.defineShape(uint16_t(100 + s), swf::Rect{0, 20 * s, 0, 20 * (s % 50)});
        swf::PlaceObject place;
        place.depth = uint16_t(1 + s % 100);
        place.characterId = 100 + s;
        place.hasMatrix = true;
        place.matrix.translateX = s;
        movie.tags.placeObject(place);
        if (s % 20 == 19) {
            movie.tags.frameLabel("frame" + std::to_string(s / 20));
            movie.tags.showFrame();
        }
    }
    movie.tags.end();
    return movie.write();
}

const std::string& movieBytes() {
    static const std::string bytes = bigMovie();
    return bytes;
}

void createMovie(benchmark::State& state) {
    testsupport::PlumeRecordingHost host;
    host.addFile("big.swf", movieBytes());
    for (auto _ : state) {
        plume::smart_ptr<plume::Player> player(new plume::Player);
        benchmark::DoNotOptimize(player->createMovie("big.swf"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(movieBytes().size()));
    state.counters["file_bytes"] = double(movieBytes().size());
}

void inflateBodyAlone(benchmark::State& state) {
    const std::string& bytes = movieBytes();
    const uint32_t length = uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8 | uint8_t(bytes[6]) << 16 |
                            uint32_t(uint8_t(bytes[7])) << 24;
    std::string body(length - 8, '\0');
    for (auto _ : state) {
        uLongf size = uLongf(body.size());
        uncompress(reinterpret_cast<Bytef*>(&body[0]), &size,
                   reinterpret_cast<const Bytef*>(bytes.data() + 8), uLong(bytes.size() - 8));
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK(createMovie)->Unit(benchmark::kMillisecond);
BENCHMARK(inflateBodyAlone)->Unit(benchmark::kMillisecond);

} // namespace
