add_executable(bench_animation_tracks ${CMAKE_CURRENT_LIST_DIR}/AnimationTracksBench.cpp)
target_link_libraries(bench_animation_tracks PRIVATE lumora benchmark::benchmark benchmark::benchmark_main)
