# The POSIX platform (every Linux build, native or cross): the terminal's and
# the redirected streams' front ends, the command line, the tests' in-memory
# front end; its start-up room src/lifecycle/startup/posix/ builds the
# program. Then the Debian package, the static Linux archive, the tests, the
# benchmarks and the fuzzers.
set(LIRA_PLATFORM_FRONT_ENDS
  console/redirected console/terminal/sequences console/command_line console/memory
  console/terminal)

macro(lira_platform_outputs)
  include(cmake/package.cmake)
  # The static Linux archive (not with the sanitizers' or the fuzzers' run-time).
  if(NOT LIRA_SANITIZE AND NOT LIRA_BUILD_FUZZ)
    include(cmake/linux_archive.cmake)
  endif()

  if(LIRA_BUILD_TESTS)
    enable_testing()
    add_subdirectory(tests)
  endif()
  if(LIRA_BUILD_BENCH)
    add_subdirectory(bench)
  endif()
  if(LIRA_BUILD_FUZZ)
    add_subdirectory(fuzz)
  endif()
endmacro()
