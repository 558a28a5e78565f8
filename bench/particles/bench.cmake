add_executable(bench_particles ${CMAKE_CURRENT_LIST_DIR}/ParticlesBench.cpp)
target_link_libraries(bench_particles PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
