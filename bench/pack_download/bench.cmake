add_executable(bench_pack_download ${CMAKE_CURRENT_LIST_DIR}/PackDownloadBench.cpp)
target_link_libraries(bench_pack_download PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
