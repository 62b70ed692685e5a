# The Linux archive, beside the program in the build tree:
# lira-VERSION-linux-PROCESSOR.tar.gz holds one folder of that name with a
# statically linked lira (no shared library at all, so it runs on any Linux
# distribution of its processor), its man page, the licence and a README.
# PROCESSOR is x86_64 natively, a cross build's Debian architecture (arm64).
# The Debian package stays dynamic: a static program is not for a package.
# Left out, and said so, where the static C and C++ libraries are missing
# (Debian's libc6-dev and libstdc++-dev have them).
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -static)
check_cxx_source_compiles("#include <string>\nint main(int c, char**) { return static_cast<int>(std::to_string(c).size()); }"
  LIRA_STATIC_LINKING)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT LIRA_STATIC_LINKING)
  message(STATUS "No static C or C++ library: the Linux archive is left out")
  return()
endif()

if(LIRA_DEBIAN_ARCHITECTURE)
  set(archive_processor ${LIRA_DEBIAN_ARCHITECTURE})
else()
  set(archive_processor ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(LIRA_ARCHIVE_NAME lira-${PROJECT_VERSION}-linux-${archive_processor})
set(LIRA_ARCHIVE ${PROJECT_BINARY_DIR}/${LIRA_ARCHIVE_NAME}.tar.gz)
set(archive_dir ${PROJECT_BINARY_DIR}/archive/${LIRA_ARCHIVE_NAME})

# The same program, linked with the static C and C++ libraries.
add_executable(lira_static ${PROJECT_SOURCE_DIR}/src/lifecycle/startup/posix/main.cpp)
target_link_libraries(lira_static PRIVATE lira_command_line lira_posix_startup)
target_link_options(lira_static PRIVATE -static)
set_target_properties(lira_static PROPERTIES OUTPUT_NAME lira
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/archive/static)

configure_file(${PROJECT_SOURCE_DIR}/cmake/linux_readme.txt.in ${archive_dir}/README @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${archive_dir}/LICENSE COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/lira.1 ${archive_dir}/lira.1 COPYONLY)
# The program stripped, as the package's is.
add_custom_command(OUTPUT ${LIRA_ARCHIVE}
  COMMAND ${CMAKE_STRIP} -o ${archive_dir}/lira $<TARGET_FILE:lira_static>
  COMMAND ${CMAKE_COMMAND} -E rm -f ${LIRA_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E tar czf ${LIRA_ARCHIVE} --format=gnutar
    ${LIRA_ARCHIVE_NAME}/lira ${LIRA_ARCHIVE_NAME}/lira.1 ${LIRA_ARCHIVE_NAME}/LICENSE
    ${LIRA_ARCHIVE_NAME}/README
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/archive
  DEPENDS lira_static ${archive_dir}/README ${archive_dir}/LICENSE ${archive_dir}/lira.1
  COMMENT "${LIRA_ARCHIVE_NAME}.tar.gz")
add_custom_target(lira_linux_archive ALL DEPENDS ${LIRA_ARCHIVE})
