# What the tests need beyond the program's own build, each with the Debian
# package that brings it. Sets vantrelle_missing_test_packages.
find_package(GTest QUIET)
set_package_properties(GTest PROPERTIES TYPE OPTIONAL PURPOSE "the unit and end-to-end tests (Debian: libgtest-dev)")
find_program(CLANG_TIDY clang-tidy)
find_program(CPPCHECK cppcheck)
find_program(CLANG_FORMAT clang-format)
find_program(LOCALEDEF localedef)

set(vantrelle_missing_test_packages)
if(NOT GTest_FOUND)
  list(APPEND vantrelle_missing_test_packages libgtest-dev)
endif()
# XTEST drives the program.
if(NOT TARGET X11::Xtst)
  list(APPEND vantrelle_missing_test_packages libxtst-dev)
endif()
# The language tests make their locales from the locales package's sources.
if(NOT LOCALEDEF OR NOT EXISTS /usr/share/i18n/locales/fr_FR)
  list(APPEND vantrelle_missing_test_packages locales)
endif()
foreach(tool CLANG_TIDY CPPCHECK CLANG_FORMAT)
  if(NOT ${tool})
    string(TOLOWER ${tool} package)
    string(REPLACE _ - package ${package})
    list(APPEND vantrelle_missing_test_packages ${package})
  endif()
endforeach()
