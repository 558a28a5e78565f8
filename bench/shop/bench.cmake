add_executable(bench_shop ${CMAKE_CURRENT_LIST_DIR}/ShopBench.cpp)
target_link_libraries(bench_shop PRIVATE game benchmark::benchmark benchmark::benchmark_main)
