# Writes the site's service worker from its template: the list of the site's
# files (SITE_FILES, relative to SITE_DIR, separated by commas) and a hash of
# their contents.
# usage: cmake -DSITE_DIR=... -DSITE_FILES=a,b,... -DTEMPLATE=... -DOUTPUT=... -P service_worker.cmake
string(REPLACE "," ";" SITE_FILES "${SITE_FILES}")
list(SORT SITE_FILES)
set(digests "")
set(names "")
foreach(file ${SITE_FILES})
  file(SHA256 ${SITE_DIR}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(NOT names STREQUAL "")
    string(APPEND names ", ")
  endif()
  string(APPEND names "\"${file}\"")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 LIRA_SITE_HASH)
set(LIRA_SITE_FILES ${names})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
