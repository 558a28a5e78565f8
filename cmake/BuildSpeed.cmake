# Build-time settings: a fresh build and test run must stay well inside CI's budget on two cores.

# Line tables and function names are all a backtrace or a profiler needs; full debug information
# (types and locals) made up most of the object and executable size and a good share of link time.
foreach(lang C CXX)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
                       "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
endforeach()

# lld links the large test and tool executables in a fraction of the default linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LINKER_LLD_WORKS)
if(LINKER_LLD_WORKS)
  add_link_options(-fuse-ld=lld)
endif()
