# A room: one folder of src/ and its library. The room's headers are reachable
# only through linking its library (each library sees an include folder that
# holds links to its own headers alone), and a room links only the rooms
# below it, so the build itself keeps the direction.
#
# A room's PRIVATE_HEADERS are reachable from its own sources alone.
#
#   lira_room(TARGET FOLDER SOURCES a.cpp ... HEADERS a.hpp ... PRIVATE_HEADERS b.hpp ...
#             LINKS lower rooms)
function(lira_room target folder)
  cmake_parse_arguments(ROOM "" "" "SOURCES;HEADERS;PRIVATE_HEADERS;LINKS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/rooms/${target})
  set(private_root ${PROJECT_BINARY_DIR}/rooms/${target}_private)
  file(MAKE_DIRECTORY ${root}/${folder} ${private_root}/${folder})
  foreach(header ${ROOM_HEADERS})
    # (a header given from a folder beside the room's keeps that folder)
    get_filename_component(header_folder ${root}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${header_folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}/${header} ${root}/${folder}/${header}
         SYMBOLIC)
  endforeach()
  foreach(header ${ROOM_PRIVATE_HEADERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}/${header}
         ${private_root}/${folder}/${header} SYMBOLIC)
  endforeach()
  list(TRANSFORM ROOM_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${folder}/)
  add_library(${target} STATIC ${ROOM_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_include_directories(${target} PRIVATE ${private_root})
  target_link_libraries(${target} PUBLIC ${ROOM_LINKS})
endfunction()
