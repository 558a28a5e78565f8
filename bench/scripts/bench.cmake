add_executable(bench_scripts ${CMAKE_CURRENT_LIST_DIR}/ScriptsBench.cpp)
target_link_libraries(bench_scripts PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
