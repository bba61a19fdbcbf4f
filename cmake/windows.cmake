# The Windows side of the build: freeglut, the question box and platform
# layer, the console program and its zip.

set(vantrelle_opengl_components OpenGL)

# Debian has no MinGW-w64 build of freeglut, so a cross-build makes its own
# from the upstream release archive, checked against its known digest. A
# native Windows build takes freeglut from vcpkg or MSYS2 instead.
set(VANTRELLE_FREEGLUT_ARCHIVE "${CMAKE_SOURCE_DIR}/../shared/third_party/freeglut-3.8.0.tar.gz"
    CACHE FILEPATH "The freeglut 3.8.0 release archive that a cross-build builds freeglut from")
set(vantrelle_freeglut_version 3.8.0)
set(vantrelle_freeglut_sha256 674dcaff25010e09e450aec458b8870d9e98c46f99538db457ab659b321d9989)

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
  set(archive "${VANTRELLE_FREEGLUT_ARCHIVE}")
  if(NOT EXISTS "${archive}")
    # Indented, so that CMake prints it as one line, unwrapped.
    message(FATAL_ERROR " No freeglut archive at ${archive}: "
                        "pass -DVANTRELLE_FREEGLUT_ARCHIVE=/path/to/freeglut-${vantrelle_freeglut_version}.tar.gz")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${archive}")
  file(SHA256 "${archive}" digest)
  if(NOT digest STREQUAL vantrelle_freeglut_sha256)
    message(FATAL_ERROR " ${archive} is not the freeglut ${vantrelle_freeglut_version} release archive: "
                        "its SHA-256 is ${digest}")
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

macro(vantrelle_windows_libraries)
  if(CMAKE_CROSSCOMPILING)
    vantrelle_windows_freeglut()
  else()
    find_package(GLUT REQUIRED)
  endif()
endmacro()

# Windows needs no process set-up, and groups windows by their process.
function(vantrelle_windows_platform target)
  add_library(${target} STATIC src/platform/win32/prepare.cpp)
endfunction()

# The question box is the system's message box.
function(vantrelle_windows_question_box target)
  add_library(${target} STATIC src/question_box/win32/question_box.cpp)
  target_link_libraries(${target} PRIVATE user32)
endfunction()

# A console program (the report and banner go to the console it starts
# from), linked statically where the compiler is MinGW's so that it needs
# only Windows' own DLLs.
function(vantrelle_windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE OFF)
  if(MINGW)
    target_link_options(${target} PRIVATE -static)
  endif()
  # freeglut's headers hand exit to glutInit and glutCreateWindow on their
  # own, so that GLUT ends the process through this program's C runtime.
  # Checked on the compiled entry point, where a stray define would undo it.
  if(CMAKE_NM)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<TARGET_OBJECTS:${target}>"
              -P ${PROJECT_SOURCE_DIR}/cmake/check_with_exit.cmake
      VERBATIM)
  endif()
endfunction()

# The zip, in a folder of its own name: the program with the texts that go
# with it, freeglut's licence among them where the program carries a freeglut
# built here. Called after the common packaging settings, whose Unix prefix
# does not belong in a zip.
macro(vantrelle_windows_zip target)
  install(TARGETS ${target} RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  if(vantrelle_freeglut_licence)
    install(FILES ${vantrelle_freeglut_licence} DESTINATION . RENAME freeglut-COPYING.txt)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endmacro()
