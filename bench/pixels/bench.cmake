add_executable(bench_pixels ${CMAKE_CURRENT_LIST_DIR}/PixelsBench.cpp)
target_link_libraries(bench_pixels PRIVATE lumora benchmark::benchmark benchmark::benchmark_main)
# The naive loops are the floor at the optimisation a plain loop gets at its best.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PixelsBench.cpp PROPERTIES COMPILE_OPTIONS -O3)
