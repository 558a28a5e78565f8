find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_LUA REQUIRED IMPORTED_TARGET lua5.1)
add_executable(bench_plume_as3 ${CMAKE_CURRENT_LIST_DIR}/PlumeAS3Bench.cpp)
target_link_libraries(bench_plume_as3 PRIVATE plume swfwriter PkgConfig::BENCH_LUA benchmark::benchmark
                      benchmark::benchmark_main)
