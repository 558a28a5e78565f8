// Linked into every benchmark program: the context line its report opens with names the build type,
// since figures of a debug or unoptimised build mean little beside the shipped build's.
#include <benchmark/benchmark.h>

namespace {

const bool kBuildTypeNamed = (benchmark::AddCustomContext("build type", BENCH_BUILD_TYPE), true);

} // namespace
