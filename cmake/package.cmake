# Installing and the Debian package. `cmake --install` puts the program, its
# plain man page and the licence in place; the package carries the Debian
# forms instead (gzipped man page and changelog, machine-readable copyright).
include(GNUInstallDirs)

install(TARGETS lira RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES doc/lira.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT manual)

# gzip -n: no name or time stamp, so the files are the same on every build.
set(LIRA_DEBIAN_DIR ${PROJECT_BINARY_DIR}/debian)
foreach(source doc/lira.1 doc/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${LIRA_DEBIAN_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LIRA_DEBIAN_DIR}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${LIRA_DEBIAN_DIR}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND LIRA_DEBIAN_FILES ${LIRA_DEBIAN_DIR}/${name}.gz)
endforeach()
add_custom_target(lira_debian_files ALL DEPENDS ${LIRA_DEBIAN_FILES})
install(FILES ${LIRA_DEBIAN_DIR}/lira.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${LIRA_DEBIAN_DIR}/changelog.gz doc/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(LIRA_MAINTAINER "The lira authors <lira-authors@example.org>"
  CACHE STRING "The package's maintainer, name and mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lira)
set(CPACK_PACKAGE_VENDOR "the lira authors")
set(CPACK_PACKAGE_CONTACT "${LIRA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between old Turkish lira (TL) and new lira (YTL)")
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "lira converts amounts between the old Turkish lira and the new one, at
1 YTL = 1000000 TL, the way a classic 80x25 PC text-mode program does:
Turkish menus in code page 857, its own line editor, single- and
double-precision results in its own decimal format, and Redo from start
for a line it cannot read.

It runs full-screen in a terminal, reads and writes plain bytes through
pipes, and converts amounts given on its command line or one a line on
standard input (lira --tl-to-ytl, lira --ytl-to-tl).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# A cross build's package is of its target's architecture (a Linux cross
# toolchain file sets LIRA_DEBIAN_ARCHITECTURE), and dpkg-shlibdeps finds the
# dependencies among that architecture's multiarch libraries: cpack reads
# package_config.cmake, which sets DEB_HOST_ARCH for it.
if(LIRA_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${LIRA_DEBIAN_ARCHITECTURE})
  set(LIRA_PACKAGE_HOST_ARCHITECTURE ${LIRA_DEBIAN_ARCHITECTURE})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package_config.cmake.in
    ${PROJECT_BINARY_DIR}/package_config.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_config.cmake)
endif()
# The program and the Debian forms of the documents, not the plain ones.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};lira;program;/" "${PROJECT_BINARY_DIR};lira;debian;/")
include(CPack)
