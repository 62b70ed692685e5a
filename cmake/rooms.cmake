# A room: one folder of src/ and its library. The room's headers are reachable
# only through linking its library (each library sees an include folder that
# holds links to its own headers alone), and a room links only the rooms
# below it, so the build itself keeps the direction.
#
# A room's PRIVATE_HEADERS are reachable from its own sources alone. A header
# given as NAME=FILE is FILE of the folder, included as NAME: the build's
# choice of one form among several (the target processor's).
#
#   lira_room(TARGET FOLDER SOURCES a.cpp ... HEADERS a.hpp ... PRIVATE_HEADERS b.hpp ...
#             LINKS lower rooms)
function(lira_room target folder)
  cmake_parse_arguments(ROOM "" "" "SOURCES;HEADERS;PRIVATE_HEADERS;LINKS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/rooms/${target})
  set(private_root ${PROJECT_BINARY_DIR}/rooms/${target}_private)
  file(MAKE_DIRECTORY ${root}/${folder} ${private_root}/${folder})
  foreach(kind HEADERS PRIVATE_HEADERS)
    set(into ${root})
    if(kind STREQUAL "PRIVATE_HEADERS")
      set(into ${private_root})
    endif()
    foreach(header ${ROOM_${kind}})
      set(name ${header})
      if(header MATCHES "^(.+)=(.+)$")
        set(name ${CMAKE_MATCH_1})
        set(header ${CMAKE_MATCH_2})
      endif()
      # (a header given from a folder beside the room's keeps that folder)
      get_filename_component(header_folder ${into}/${folder}/${name} DIRECTORY)
      file(MAKE_DIRECTORY ${header_folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}/${header} ${into}/${folder}/${name}
           SYMBOLIC)
    endforeach()
  endforeach()
  list(TRANSFORM ROOM_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${folder}/)
  add_library(${target} STATIC ${ROOM_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_include_directories(${target} PRIVATE ${private_root})
  target_link_libraries(${target} PUBLIC ${ROOM_LINKS})
endfunction()
