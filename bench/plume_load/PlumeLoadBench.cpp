// Reading a 2 MB compressed movie (shapes, placements, labels and the player's bitmap tags) with
// createMovie, against inflating its body alone with zlib: what the tag loop and the loaders add to
// decompression. Without a render handler the bitmaps are inflated and handed over but not uploaded.
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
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

// N sprites of one frame each, every one placing a shape, all placed and exported by the main movie:
// loading, the first frame and unloading should each grow with N, not N^2.
std::string spriteMovie(int sprites) {
    swf::SwfWriter movie;
    movie.tags.defineShape(1, swf::Rect{0, 200, 0, 200});
    for (int s = 0; s < sprites; ++s) {
        swf::TagList frame;
        swf::PlaceObject place;
        place.characterId = 1;
        frame.placeObject(place);
        frame.showFrame();
        frame.end();
        movie.tags.defineSprite(uint16_t(2 + s), 1, frame);
    }
    std::vector<std::pair<uint16_t, std::string>> names;
    for (int s = 0; s < sprites; ++s) {
        swf::PlaceObject place;
        place.characterId = uint16_t(2 + s);
        place.depth = uint16_t(1 + s);
        place.name = "clip" + std::to_string(s);
        movie.tags.placeObject(place);
        names.push_back({uint16_t(2 + s), "sym" + std::to_string(s)});
    }
    movie.tags.exportAssets(names);
    movie.tags.showFrame();
    movie.tags.end();
    return movie.write();
}

// Stage 0 times reading the file alone, 1 reading and the first frame, 2 unloading the played movie.
void loadSprites(benchmark::State& state) {
    testsupport::PlumeRecordingHost host;
    host.addFile("sprites.swf", spriteMovie(int(state.range(0))));
    const int64_t stage = state.range(1);
    for (auto _ : state) {
        plume::smart_ptr<plume::Player> player(new plume::Player);
        if (stage == 0) {
            benchmark::DoNotOptimize(player->createMovie("sprites.swf"));
            continue;
        }
        if (stage == 2) state.PauseTiming();
        plume::smart_ptr<plume::Root> root(player->loadFile("sprites.swf"));
        root->advance(0.f, false);
        if (stage == 1) state.PauseTiming();
        if (stage == 2) state.ResumeTiming();
        root = nullptr;
        player = nullptr;
        if (stage == 1) state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(loadSprites)
    ->ArgsProduct({{2500, 5000, 10000}, {0, 1, 2}})
    ->ArgNames({"sprites", "stage"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(createMovie)->Unit(benchmark::kMillisecond);
BENCHMARK(inflateBodyAlone)->Unit(benchmark::kMillisecond);

} // namespace
