# The Windows side of the build: freeglut, the question box and platform
# layer, the console program with its resources, and its zip.

set(vantrelle_opengl_components OpenGL)

# Debian has no MinGW-w64 build of freeglut, so a cross-build makes its own
# from freeglut's source archive, checked against its digest; without one it
# takes a MinGW freeglut that is installed already (MSYS2's, or one built by
# hand), as a native Windows build takes vcpkg's or MSYS2's. Left empty, the
# archive and its digest come from the environment, which scripts/test
# passes on, or else are the ones beside the project.
set(VANTRELLE_FREEGLUT_ARCHIVE "" CACHE STRING
    "freeglut's source archive for a cross-build: empty to take \$VANTRELLE_FREEGLUT_ARCHIVE or ../shared/third_party's, OFF to take an installed freeglut")
set(VANTRELLE_FREEGLUT_SHA256 "" CACHE STRING
    "The archive's SHA-256: empty to take \$VANTRELLE_FREEGLUT_SHA256 or that of a git archive of freeglut's tag v3.8.0")
set(vantrelle_freeglut_version 3.8.0)
get_filename_component(vantrelle_freeglut_default_archive
                       "${CMAKE_SOURCE_DIR}/../shared/third_party/freeglut-${vantrelle_freeglut_version}.tar.gz" ABSOLUTE)
if(NOT VANTRELLE_FREEGLUT_ARCHIVE STREQUAL "")
  set(vantrelle_freeglut_archive "${VANTRELLE_FREEGLUT_ARCHIVE}")
elseif(DEFINED ENV{VANTRELLE_FREEGLUT_ARCHIVE})
  set(vantrelle_freeglut_archive "$ENV{VANTRELLE_FREEGLUT_ARCHIVE}")
elseif(EXISTS "${vantrelle_freeglut_default_archive}")
  set(vantrelle_freeglut_archive "${vantrelle_freeglut_default_archive}")
else()
  set(vantrelle_freeglut_archive OFF)
endif()
if(NOT VANTRELLE_FREEGLUT_SHA256 STREQUAL "")
  set(vantrelle_freeglut_sha256 "${VANTRELLE_FREEGLUT_SHA256}")
elseif(DEFINED ENV{VANTRELLE_FREEGLUT_SHA256})
  set(vantrelle_freeglut_sha256 "$ENV{VANTRELLE_FREEGLUT_SHA256}")
else()
  set(vantrelle_freeglut_sha256 674dcaff25010e09e450aec458b8870d9e98c46f99538db457ab659b321d9989)
endif()

# vantrelle_freeglut_step(NAME COMMAND...): one step of freeglut's own build,
# its output kept in a log that a failure points to.
function(vantrelle_freeglut_step name)
  set(log ${PROJECT_BINARY_DIR}/freeglut/${name}.log)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR " freeglut's ${name} step failed; its output is in ${log}")
  endif()
endfunction()

# freeglut is built while this tree is configured, once: its installed
# package then names the static library, the definition that declares its
# functions for static linking and the system libraries it needs, as
# freeglut itself exports them. Sets vantrelle_freeglut_licence.
function(vantrelle_windows_freeglut)
  set(archive "${vantrelle_freeglut_archive}")
  if(NOT EXISTS "${archive}")
    # Indented, so that CMake prints it as one line, unwrapped.
    message(FATAL_ERROR " No freeglut archive at ${archive}: set VANTRELLE_FREEGLUT_ARCHIVE "
                        "to freeglut ${vantrelle_freeglut_version}'s source archive")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${archive}")
  file(SHA256 "${archive}" digest)
  string(TOLOWER "${vantrelle_freeglut_sha256}" expected)
  if(NOT digest STREQUAL expected)
    message(FATAL_ERROR " ${archive} has SHA-256 ${digest}, not ${expected}: for another archive of freeglut "
                        "${vantrelle_freeglut_version}, set VANTRELLE_FREEGLUT_SHA256 to its SHA-256")
  endif()

  set(prefix ${PROJECT_BINARY_DIR}/freeglut)
  set(source ${prefix}/source/freeglut-${vantrelle_freeglut_version})
  set(stamp ${prefix}/installed-from.sha256)
  set(installed "")
  if(EXISTS ${stamp})
    file(READ ${stamp} installed)
  endif()
  if(NOT installed STREQUAL digest)
    message(STATUS "Building freeglut ${vantrelle_freeglut_version} in ${prefix}")
    file(REMOVE_RECURSE ${prefix})
    file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION ${prefix}/source)
    include(ProcessorCount)
    ProcessorCount(jobs)
    vantrelle_freeglut_step(configure
      ${CMAKE_COMMAND} -S ${source} -B ${prefix}/build -G ${CMAKE_GENERATOR}
                       -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
                       -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                       -DCMAKE_INSTALL_PREFIX=${prefix}
                       -DCMAKE_INSTALL_LIBDIR=lib
                       -DCMAKE_BUILD_TYPE=Release
                       -DFREEGLUT_BUILD_SHARED_LIBS=OFF
                       -DFREEGLUT_BUILD_STATIC_LIBS=ON
                       -DFREEGLUT_BUILD_DEMOS=OFF
                       -DFREEGLUT_REPLACE_GLUT=ON)
    vantrelle_freeglut_step(build ${CMAKE_COMMAND} --build ${prefix}/build --parallel ${jobs})
    vantrelle_freeglut_step(install ${CMAKE_COMMAND} --install ${prefix}/build)
    file(WRITE ${stamp} ${digest})
  endif()

  # The package lies in this build tree, outside the MinGW sysroot that the
  # toolchain otherwise confines searches to.
  find_package(FreeGLUT ${vantrelle_freeglut_version} EXACT CONFIG REQUIRED
               PATHS ${prefix} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  add_library(GLUT::GLUT ALIAS FreeGLUT::freeglut_static)
  set(vantrelle_freeglut_licence ${source}/COPYING PARENT_SCOPE)
endfunction()

# A freeglut installed already: its own CMake package, the static library
# first so that the program needs no DLL of it, else CMake's GLUT module.
# Sets vantrelle_freeglut_dll where the program needs freeglut's DLL, and
# vantrelle_freeglut_licence where freeglut's COPYING is found.
macro(vantrelle_windows_installed_freeglut)
  find_package(FreeGLUT CONFIG QUIET)
  if(TARGET FreeGLUT::freeglut_static)
    add_library(GLUT::GLUT ALIAS FreeGLUT::freeglut_static)
  elseif(TARGET FreeGLUT::freeglut)
    add_library(GLUT::GLUT ALIAS FreeGLUT::freeglut)
    set(vantrelle_freeglut_dll $<TARGET_FILE:FreeGLUT::freeglut>)
  else()
    find_package(GLUT QUIET)
    # A DLL's import library, lib/libglut.dll.a, names the DLL in bin/.
    if(GLUT_glut_LIBRARY MATCHES "^(.*)/lib/([^/]+\\.dll)\\.a$" AND EXISTS "${CMAKE_MATCH_1}/bin/${CMAKE_MATCH_2}")
      set(vantrelle_freeglut_dll "${CMAKE_MATCH_1}/bin/${CMAKE_MATCH_2}")
    endif()
  endif()
  if(NOT TARGET GLUT::GLUT AND CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR " No freeglut for the Windows build: no archive at ${vantrelle_freeglut_default_archive} "
                        "and no MinGW freeglut installed; set VANTRELLE_FREEGLUT_ARCHIVE to freeglut "
                        "${vantrelle_freeglut_version}'s source archive, or CMAKE_PREFIX_PATH to an installed one")
  elseif(NOT TARGET GLUT::GLUT)
    message(FATAL_ERROR " No freeglut found: install vcpkg's or MSYS2's, or set CMAKE_PREFIX_PATH to one")
  endif()
  # Where MSYS2 and Debian-like layouts keep a package's licence, beside its
  # headers' prefix.
  get_target_property(vantrelle_freeglut_include GLUT::GLUT INTERFACE_INCLUDE_DIRECTORIES)
  list(GET vantrelle_freeglut_include 0 vantrelle_freeglut_include)
  get_filename_component(vantrelle_freeglut_prefix "${vantrelle_freeglut_include}" DIRECTORY)
  find_file(VANTRELLE_FREEGLUT_COPYING COPYING
            PATHS ${vantrelle_freeglut_prefix}/share/licenses/freeglut ${vantrelle_freeglut_prefix}/share/doc/freeglut
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "freeglut's licence, which the zip carries")
  if(VANTRELLE_FREEGLUT_COPYING)
    set(vantrelle_freeglut_licence ${VANTRELLE_FREEGLUT_COPYING})
  else()
    message(WARNING " The zip would lack freeglut's licence: set VANTRELLE_FREEGLUT_COPYING to its COPYING file")
  endif()
endmacro()

# Records the archive that freeglut was built from, if any, for the tests
# that try other archives and installed freeglut beside it.
macro(vantrelle_platform_libraries)
  if(CMAKE_CROSSCOMPILING AND vantrelle_freeglut_archive)
    vantrelle_windows_freeglut()
    set(VANTRELLE_FREEGLUT_ARCHIVE_BUILT "${vantrelle_freeglut_archive}" CACHE INTERNAL "")
  else()
    vantrelle_windows_installed_freeglut()
    set(VANTRELLE_FREEGLUT_ARCHIVE_BUILT "" CACHE INTERNAL "")
  endif()
endmacro()

# The process set-up takes freeglut's warnings; Windows groups windows by
# their process, so the class needs nothing, and gives a display mode back by
# itself when the process ends, so the game mode needs no guard; and it has
# no Xwayland.
function(vantrelle_platform_layer target)
  add_library(${target} STATIC src/platform/win32/prepare.cpp src/platform/win32/xwayland.cpp
                               src/platform/win32/game_mode_guard.cpp)
  target_link_libraries(${target} PRIVATE GLUT::GLUT)
endfunction()

# The question box is the system's message box; the platform layer has
# nothing it needs.
function(vantrelle_question_box target platform)
  add_library(${target} STATIC src/question_box/win32/question_box.cpp)
  target_link_libraries(${target} PRIVATE user32)
endfunction()

# The resources that Windows users expect of a program: its version, its
# manifest and its icon, compiled from a resource script that names them.
enable_language(RC)

# vantrelle_windows_icon(ICO): the desktop entry's SVG icon rendered at the
# sizes Windows picks from (title bar, task bar, Explorer's views), the
# largest kept as PNG as Windows expects at that size.
function(vantrelle_windows_icon ico)
  find_program(RSVG_CONVERT rsvg-convert)
  find_program(ICOTOOL icotool)
  if(NOT RSVG_CONVERT OR NOT ICOTOOL)
    message(FATAL_ERROR " rsvg-convert and icotool, which make the program's icon, not found "
                        "(Debian: librsvg2-bin icoutils)")
  endif()
  set(svg ${PROJECT_SOURCE_DIR}/data/example.vantrelle.Vantrelle.svg)
  get_filename_component(dir ${ico} DIRECTORY)
  set(pictures "")
  foreach(size 16 32 48 256)
    set(png ${dir}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
      DEPENDS ${svg} VERBATIM)
    list(APPEND pictures ${png})
  endforeach()
  list(POP_BACK pictures largest)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${ICOTOOL} --create --output=${ico} ${pictures} --raw=${largest}
    DEPENDS ${pictures} ${largest} VERBATIM)
endfunction()

# vantrelle_windows_resources(TARGET): the resource script and the manifest,
# made from their templates in data/windows/ with the project's version, and
# the icon, rendered at build time, compiled into TARGET.
function(vantrelle_windows_resources target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
  set(manifest ${dir}/vantrelle.manifest)
  set(icon ${dir}/vantrelle.ico)
  set(script ${dir}/vantrelle.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/vantrelle.manifest.in ${manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/vantrelle.rc.in ${script} @ONLY)
  vantrelle_windows_icon(${icon})
  # The resource compiler does not say which files the script names.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${manifest};${icon}")
  target_sources(${target} PRIVATE ${script} ${icon})
endfunction()

# A console program (the report and banner go to the console it starts
# from), linked statically where the compiler is MinGW's so that it needs
# only Windows' own DLLs.
function(vantrelle_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE OFF)
  vantrelle_windows_resources(${target})
  if(MINGW)
    target_link_options(${target} PRIVATE -static)
  endif()
  # freeglut's headers hand exit to glutInit and glutCreateWindow on their
  # own, so that GLUT ends the process through this program's C runtime.
  # Checked on the compiled entry point and start-up steps, which call them,
  # where a stray define would undo it.
  if(CMAKE_NM)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM}
              "-DOBJECTS=$<TARGET_OBJECTS:${target}>;$<TARGET_OBJECTS:vantrelle_startup>"
              -P ${PROJECT_SOURCE_DIR}/cmake/check_with_exit.cmake
      VERBATIM)
  endif()
  # A freeglut DLL goes beside the program, where Windows looks first.
  if(vantrelle_freeglut_dll)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${vantrelle_freeglut_dll} $<TARGET_FILE_DIR:${target}>
      VERBATIM)
  endif()
endfunction()

# vantrelle_windows_text(SOURCE NAME): a text for the zip, named NAME, with
# the CR LF line ends that every Windows editor reads.
function(vantrelle_windows_text source name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/zip/${name} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zip/${name} DESTINATION .)
endfunction()

# The zip, in a folder of its own name: the program with the texts that go
# with it as a Windows user opens them, freeglut's licence among them where
# the program carries a freeglut built here. Called after the common
# packaging settings.
macro(vantrelle_package target)
  install(TARGETS ${target} RUNTIME DESTINATION .)
  vantrelle_windows_text(${PROJECT_SOURCE_DIR}/data/windows/README.txt README.txt)
  vantrelle_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
  if(vantrelle_freeglut_licence)
    vantrelle_windows_text(${vantrelle_freeglut_licence} freeglut-COPYING.txt)
  endif()
  if(vantrelle_freeglut_dll)
    install(FILES ${vantrelle_freeglut_dll} DESTINATION .)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endmacro()
