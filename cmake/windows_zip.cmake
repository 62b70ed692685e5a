# The Windows edition's zip, beside lira.exe in the build tree:
# lira-VERSION-windows-x86_64.zip with lira.exe, the licence and a short
# README.txt, each with CR LF line ends for Notepad.
set(zip_dir ${PROJECT_BINARY_DIR}/zip)
set(zip_file ${PROJECT_BINARY_DIR}/lira-${PROJECT_VERSION}-windows-x86_64.zip)
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_readme.txt.in ${zip_dir}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${zip_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lira> ${zip_dir}/lira.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip lira.exe LICENSE.txt README.txt
  WORKING_DIRECTORY ${zip_dir}
  DEPENDS lira ${zip_dir}/README.txt ${zip_dir}/LICENSE.txt
  COMMENT "lira-${PROJECT_VERSION}-windows-x86_64.zip")
add_custom_target(lira_windows_zip ALL DEPENDS ${zip_file})
