// Every benchmark program names the build type it was compiled in beside its results: numbers from a
// debug build are not comparable with the shipped one.
#include <benchmark/benchmark.h>

namespace {

const bool kBuildTypeNoted = [] {
    benchmark::AddCustomContext("build_type", BENCH_BUILD_TYPE);
    return true;
}();

} // namespace
