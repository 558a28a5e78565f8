# The peer allocators are loaded at run time (see the source); scripts/setup.sh installs them.
find_library(MIMALLOC_LIBRARY NAMES mimalloc)
find_library(TCMALLOC_LIBRARY NAMES tcmalloc_minimal)
if(MIMALLOC_LIBRARY AND TCMALLOC_LIBRARY)
  add_executable(bench_unitheap ${CMAKE_CURRENT_LIST_DIR}/UnitHeapBench.cpp)
  target_link_libraries(bench_unitheap PRIVATE game benchmark::benchmark ${CMAKE_DL_LIBS})
  target_compile_definitions(bench_unitheap PRIVATE MIMALLOC_LIBRARY="${MIMALLOC_LIBRARY}"
                                                    TCMALLOC_LIBRARY="${TCMALLOC_LIBRARY}")
  # Every loop on a cache line of its own: where a loop of the paired samples happens to lie moves its
  # time by a percent or two, more than the difference the pairs are there to measure.
  target_compile_options(bench_unitheap PRIVATE -falign-loops=64)
else()
  message(WARNING "bench_unitheap left out: mimalloc or tcmalloc is missing (scripts/setup.sh installs them)")
endif()
