add_executable(bench_shop_content ${CMAKE_CURRENT_LIST_DIR}/ShopContentBench.cpp)
target_link_libraries(bench_shop_content PRIVATE game test_support JsonCpp::JsonCpp benchmark::benchmark
                                                 benchmark::benchmark_main)
