# OpenAL Soft's loopback device is the peer: scripts/setup.sh installs libopenal-dev; nothing else uses it.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(OPENAL QUIET IMPORTED_TARGET openal)
endif()
if(OPENAL_FOUND)
  add_executable(bench_zel_mix ${CMAKE_CURRENT_LIST_DIR}/ZelMixBench.cpp)
  target_link_libraries(bench_zel_mix PRIVATE zel platform sampledata PkgConfig::OPENAL benchmark::benchmark
                                              benchmark::benchmark_main)
else()
  message(WARNING "bench_zel_mix left out: OpenAL Soft is missing (scripts/setup.sh installs libopenal-dev)")
endif()
