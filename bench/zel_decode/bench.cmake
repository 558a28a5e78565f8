# libsndfile and libvorbisfile are the peers: scripts/setup.sh installs them; nothing else uses them.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SNDFILE QUIET IMPORTED_TARGET sndfile)
  pkg_check_modules(VORBISFILE QUIET IMPORTED_TARGET vorbisfile)
endif()
if(SNDFILE_FOUND AND VORBISFILE_FOUND)
  add_executable(bench_zel_decode ${CMAKE_CURRENT_LIST_DIR}/ZelDecodeBench.cpp)
  target_link_libraries(bench_zel_decode PRIVATE zel sampledata test_support PkgConfig::SNDFILE PkgConfig::VORBISFILE
                                                 benchmark::benchmark benchmark::benchmark_main)
else()
  message(WARNING "bench_zel_decode left out: libsndfile or libvorbisfile is missing (scripts/setup.sh installs them)")
endif()
