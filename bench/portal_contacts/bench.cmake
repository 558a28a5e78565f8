add_executable(bench_portal_contacts ${CMAKE_CURRENT_LIST_DIR}/PortalContactsBench.cpp)
target_link_libraries(bench_portal_contacts PRIVATE online benchmark::benchmark benchmark::benchmark_main)
