# The module name printed by run-time error reports: 1 to 8 printable ASCII
# characters, stored blank-padded to 8 bytes.
set(LIRA_MODULE_NAME "LIRA" CACHE STRING "Module name printed in run-time error reports (1 to 8 printable ASCII characters)")
string(LENGTH "${LIRA_MODULE_NAME}" _lira_name_length)
if(_lira_name_length LESS 1 OR _lira_name_length GREATER 8)
  message(FATAL_ERROR "LIRA_MODULE_NAME must have 1 to 8 characters, got '${LIRA_MODULE_NAME}'")
endif()
if(NOT LIRA_MODULE_NAME MATCHES "^[ -~]+$")
  message(FATAL_ERROR "LIRA_MODULE_NAME must be printable ASCII, got '${LIRA_MODULE_NAME}'")
endif()
set(LIRA_MODULE_NAME_PADDED "${LIRA_MODULE_NAME}")
while(_lira_name_length LESS 8)
  string(APPEND LIRA_MODULE_NAME_PADDED " ")
  math(EXPR _lira_name_length "${_lira_name_length} + 1")
endwhile()
# Escape for a C++ string literal.
string(REPLACE "\\" "\\\\" LIRA_MODULE_NAME_LITERAL "${LIRA_MODULE_NAME_PADDED}")
string(REPLACE "\"" "\\\"" LIRA_MODULE_NAME_LITERAL "${LIRA_MODULE_NAME_LITERAL}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/module_name.hpp.in ${CMAKE_BINARY_DIR}/generated/module_name.hpp @ONLY)
