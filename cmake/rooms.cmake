# A room: one folder of src/ and its library. The room's headers are reachable
# only through linking its library (each library sees an include folder that
# holds links to its own headers alone), and a room links only the rooms
# below it, so the build itself keeps the direction.
#
#   lira_room(TARGET FOLDER SOURCES a.cpp ... HEADERS a.hpp ... LINKS lower rooms)
function(lira_room target folder)
  cmake_parse_arguments(ROOM "" "" "SOURCES;HEADERS;LINKS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/rooms/${target})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${ROOM_HEADERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}/${header} ${root}/${folder}/${header}
         SYMBOLIC)
  endforeach()
  list(TRANSFORM ROOM_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${folder}/)
  add_library(${target} STATIC ${ROOM_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ROOM_LINKS})
endfunction()
