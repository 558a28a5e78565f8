add_executable(bench_archives ${CMAKE_CURRENT_LIST_DIR}/ArchivesBench.cpp)
target_link_libraries(bench_archives PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
