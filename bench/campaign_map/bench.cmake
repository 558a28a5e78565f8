add_executable(bench_campaign_map ${CMAKE_CURRENT_LIST_DIR}/CampaignMapBench.cpp)
target_link_libraries(bench_campaign_map PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
