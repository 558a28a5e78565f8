add_executable(bench_portal_banner ${CMAKE_CURRENT_LIST_DIR}/PortalBannerBench.cpp)
target_link_libraries(bench_portal_banner PRIVATE online test_support benchmark::benchmark benchmark::benchmark_main)
