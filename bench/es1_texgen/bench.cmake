add_executable(bench_es1_texgen ${CMAKE_CURRENT_LIST_DIR}/Es1TexGenBench.cpp)
target_link_libraries(bench_es1_texgen PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
