# pugixml is the peer: scripts/setup.sh installs it; nothing but this benchmark uses it.
find_package(pugixml CONFIG QUIET)
if(pugixml_FOUND)
  add_executable(bench_xml ${CMAKE_CURRENT_LIST_DIR}/XmlBench.cpp)
  target_link_libraries(bench_xml PRIVATE lumora pugixml::pugixml benchmark::benchmark benchmark::benchmark_main)
else()
  message(WARNING "bench_xml left out: pugixml is missing (scripts/setup.sh installs it)")
endif()
