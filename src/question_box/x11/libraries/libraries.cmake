# The libraries the question box opens at run time, read from the one table
# in libraries.h, so that their names are written once:
#   vantrelle_box_library_files     the files opened as the box is prepared
#                                   (needed or optional), for the tests'
#                                   broken stand-ins
#   vantrelle_box_library_packages  the Debian packages that hold them, for
#                                   the package's Depends
#   vantrelle_asked_library_files, vantrelle_asked_library_packages
#                                   those opened only when asked (a screen
#                                   reader, the desktop portal)
set(vantrelle_box_library_files)
set(vantrelle_box_library_packages)
set(vantrelle_asked_library_files)
set(vantrelle_asked_library_packages)
set(row_pattern "LIBRARY\\([A-Za-z]+, \"([^\"]+)\", \"([^\"]+)\", ([a-z]+),")
file(READ ${CMAKE_CURRENT_LIST_DIR}/libraries.h table)
string(REGEX MATCHALL "${row_pattern}" rows "${table}")
foreach(row IN LISTS rows)
  string(REGEX MATCH "${row_pattern}" matched "${row}")
  if(CMAKE_MATCH_3 STREQUAL "asked")
    list(APPEND vantrelle_asked_library_files ${CMAKE_MATCH_1})
    list(APPEND vantrelle_asked_library_packages ${CMAKE_MATCH_2})
  else()
    list(APPEND vantrelle_box_library_files ${CMAKE_MATCH_1})
    list(APPEND vantrelle_box_library_packages ${CMAKE_MATCH_2})
  endif()
endforeach()
unset(row_pattern)
unset(rows)
unset(table)
unset(matched)
