# gen_can_link_whole(RESULT): whether a program of this build, linked whole
# (-static-pie), runs. No when the project's SANITIZE or the build's own flags
# ask for a sanitizer; otherwise a trial program is linked whole with the
# build's flags and run once, and the answer is kept until the flags change.
include(CheckCXXSourceRuns)

function(gen_can_link_whole result)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  if(SANITIZE OR flags MATCHES "-fsanitize=")
    set(${result} OFF PARENT_SCOPE)
    return()
  endif()
  if(NOT "${flags}" STREQUAL "${GEN_LINK_WHOLE_CHECKED_FOR}")
    unset(GEN_LINK_WHOLE_RUNS CACHE)
    set(GEN_LINK_WHOLE_CHECKED_FOR "${flags}" CACHE INTERNAL "The flags that GEN_LINK_WHOLE_RUNS was found with")
  endif()
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
  check_cxx_source_runs("int main() { return 0; }" GEN_LINK_WHOLE_RUNS)
  set(${result} ${GEN_LINK_WHOLE_RUNS} PARENT_SCOPE)
endfunction()
