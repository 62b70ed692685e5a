# The Windows console platform (the windows preset's mingw-w64 toolchain): the
# Windows console's front end, with the redirected room's whole writes on
# Windows handles (console/windows/), the command line and the tests'
# in-memory front end; its start-up room src/lifecycle/startup/windows/ builds
# lira.exe, linked statically. Then its zip and its tests under wine.
set(LIRA_PLATFORM_FRONT_ENDS
  console/windows console/terminal/sequences console/memory console/command_line)
add_link_options(-static)

macro(lira_platform_outputs)
  include(cmake/windows_zip.cmake)
  if(LIRA_BUILD_TESTS)
    enable_testing()
    add_subdirectory(tests/console/windows)
  endif()
endmacro()
