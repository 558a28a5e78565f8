# Layers, lowest first: the platform stand-ins; the framework with the XML and web-tools libraries
# beside it; the engine, Flash player, audio and online libraries; the game. A library links only
# libraries of its own layer or below (checked by project_check_layers).
set(PROJECT_LAYERS platform framework engine game_core game_engine gameplay game)

# Registers a target's layer for project_check_layers.
function(project_layer name layer)
  list(FIND PROJECT_LAYERS ${layer} rank)
  if(rank LESS 0)
    message(FATAL_ERROR "${name}: unknown layer '${layer}' (one of ${PROJECT_LAYERS})")
  endif()
  set_target_properties(${name} PROPERTIES PROJECT_LAYER_RANK ${rank} PROJECT_LAYER ${layer})
  set_property(GLOBAL APPEND PROPERTY PROJECT_LAYERED_TARGETS ${name})
endfunction()

# One static library per subsystem folder; sources are every .cpp below the folder
# (tests live under tests/, so nothing here is a test).
# Headers are included by the folder's name: "twf/...", "lumora/...". The library's include root holds
# only its own folder (a link in the build tree, or INCLUDE_ROOT when the folder keeps its headers
# apart), so it sees another library's headers only by linking it, and an upward include fails.
# FOLDERS makes the library of some folders below the calling one instead (the game's libraries in
# src/): their sources, and a root that links each folder by its path from there ("core/audio/...").
# EXCLUDE leaves sources out. BATCHED compiles the sources in batches (project_unity_build).
function(project_library name)
  cmake_parse_arguments(ARG "BATCHED" "LAYER;INCLUDE_ROOT" "PUBLIC_DEPS;PRIVATE_DEPS;FOLDERS;EXCLUDE" ${ARGN})
  if(NOT ARG_LAYER)
    message(FATAL_ERROR "project_library(${name}) needs a LAYER")
  endif()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  if(ARG_FOLDERS)
    set(sources)
    foreach(folder ${ARG_FOLDERS})
      file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
      list(APPEND sources ${folder_sources})
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(ARG_INCLUDE_ROOT)
      set(root ${ARG_INCLUDE_ROOT})
    else()
      get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
  endif()
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(POOLED_ALLOCATOR)
    target_compile_definitions(${name} PUBLIC POOLED_ALLOCATOR=1)
  endif()
  if(ARG_BATCHED)
    project_unity_build(${name})
  endif()
  project_layer(${name} ${ARG_LAYER})
endfunction()

# Fails the configuration when a layered target links a target of a higher layer.
function(project_check_layers)
  get_property(targets GLOBAL PROPERTY PROJECT_LAYERED_TARGETS)
  foreach(target ${targets})
    get_target_property(rank ${target} PROJECT_LAYER_RANK)
    get_target_property(layer ${target} PROJECT_LAYER)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link ${links})
      if(TARGET ${link})
        get_target_property(linkRank ${link} PROJECT_LAYER_RANK)
        if(linkRank AND linkRank GREATER rank)
          get_target_property(linkLayer ${link} PROJECT_LAYER)
          message(FATAL_ERROR "${target} (${layer} layer) links ${link} of the higher ${linkLayer} layer")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# Test sources build about a third faster at -O1 than at -O2, and a tenth faster again at -Og
# (GoogleTest's expanded assertions and fixtures are most of their code, and run little); the
# libraries under test keep the build's level, and a release build (the benchmarks) keeps its own. The
# precompiled header takes the level of its users.
set(PROJECT_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo>:-Og>)

# Compiles a test target's sources with the precompiled header of test_pch (tests/CMakeLists.txt), or of
# the target given second (the game's tests: game_test_pch, tests/support/game/CMakeLists.txt).
function(test_pch_reuse name)
  set(pch test_pch)
  if(ARGC GREATER 1)
    set(pch ${ARGV1})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${pch})
  target_compile_options(${name} PRIVATE ${PROJECT_TEST_OPTIMIZATION})
endfunction()

# Test sources, and the sources of a library that asks for it (BATCHED), are many small files over the
# same heavy headers: compiled a batch per translation unit they share the parsing and the
# instantiations of those headers. Helpers of files that may meet in a batch need distinct names.
# PROJECT_UNITY=OFF compiles each file alone (a quicker rebuild of one edited file).
option(PROJECT_UNITY "Compile test and batched library sources in batches" ON)
set(PROJECT_UNITY_BATCH 8 CACHE STRING "Sources per batch")

# Compiles a target's sources in batches when PROJECT_UNITY is on.
function(project_unity_build name)
  if(PROJECT_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                             UNITY_BUILD_BATCH_SIZE ${PROJECT_UNITY_BATCH})
  endif()
endfunction()

# CTest runs the tests side by side: the software renderer draws on each test's own thread rather
# than starting rasteriser threads of its own in every process.
set(PROJECT_TEST_ENVIRONMENT "LP_NUM_THREADS=0")
# The game's assertions are on in the tests (core/log/Check.h), in a property of its own: a list in
# ENVIRONMENT does not reach the discovered tests whole.
set(PROJECT_TEST_ASSERTIONS "FABLEMOOR_ASSERTIONS=set:1")

# One GoogleTest executable per library: every .cpp below the calling folder but those below a folder
# with a CMakeLists.txt of its own, which makes a program of its own. SERIAL names a GoogleTest
# filter of tests that measure real time (a recording against the wall clock): they run alone, since
# a loaded machine would starve the thread they time, and carry the label real_time (.ci/run runs
# their programs alone too).
#
# LAST names a test suite that runs after all the executable's other tests, as one test of its own
# (over what they left behind): a setup test first removes the folder LAST_CLEARS names. PCH names the
# precompiled header's target, test_pch by default.
function(project_tests name)
  cmake_parse_arguments(ARG "" "SERIAL;LAST;LAST_CLEARS;PCH" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_programs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(program ${own_programs})
    get_filename_component(folder ${program} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  if(NOT sources)
    return() # a library whose tests are still to come
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  test_pch_reuse(${name} ${ARG_PCH})
  project_unity_build(${name})
  set(apart ${ARG_SERIAL})
  set(properties TIMEOUT 300 ENVIRONMENT ${PROJECT_TEST_ENVIRONMENT} ENVIRONMENT_MODIFICATION ${PROJECT_TEST_ASSERTIONS})
  if(ARG_LAST)
    list(APPEND apart "${ARG_LAST}.*")
    list(APPEND properties FIXTURES_REQUIRED ${name}_last)
  endif()
  if(apart)
    string(JOIN ":" apart_filter ${apart})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-${apart_filter}"
                         PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  endif()
  if(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_SERIAL}"
                         PROPERTIES ${properties} RUN_SERIAL TRUE LABELS real_time)
  endif()
  if(ARG_LAST)
    add_test(NAME ${name}_clear COMMAND ${CMAKE_COMMAND} -E rm -rf ${ARG_LAST_CLEARS})
    add_test(NAME ${ARG_LAST} COMMAND ${name} --gtest_filter=${ARG_LAST}.*)
    set_tests_properties(${name}_clear PROPERTIES FIXTURES_SETUP ${name}_last)
    set_tests_properties(${ARG_LAST} PROPERTIES FIXTURES_CLEANUP ${name}_last TIMEOUT 300
                                                ENVIRONMENT "${ARG_LAST}=1")
  endif()
endfunction()
