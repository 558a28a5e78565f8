find_package(jsoncpp REQUIRED)
add_executable(bench_nexa ${CMAKE_CURRENT_LIST_DIR}/NexaBench.cpp)
target_link_libraries(bench_nexa PRIVATE online twwebtools test_support JsonCpp::JsonCpp benchmark::benchmark benchmark::benchmark_main)
