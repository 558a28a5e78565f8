# libzip is the peer: scripts/setup.sh installs it; nothing but this benchmark uses it.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(LIBZIP QUIET IMPORTED_TARGET libzip)
endif()
if(LIBZIP_FOUND)
  add_executable(bench_archives ${CMAKE_CURRENT_LIST_DIR}/ArchivesBench.cpp)
  target_link_libraries(bench_archives PRIVATE lumora test_support PkgConfig::LIBZIP benchmark::benchmark
                                               benchmark::benchmark_main)
else()
  message(WARNING "bench_archives left out: libzip is missing (scripts/setup.sh installs it)")
endif()
