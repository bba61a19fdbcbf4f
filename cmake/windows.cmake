# The Windows side of the build: freeglut, the platform layer, the console
# program and its zip.

# Debian has no MinGW-w64 build of freeglut, so a cross-build makes its own
# from the upstream release archive, checked against its known digest. A
# native Windows build takes freeglut from vcpkg or MSYS2 instead.
set(VANTRELLE_FREEGLUT_ARCHIVE "${CMAKE_SOURCE_DIR}/../shared/third_party/freeglut-3.8.0.tar.gz"
    CACHE FILEPATH "The freeglut 3.8.0 release archive that a cross-build builds freeglut from")
set(vantrelle_freeglut_sha256 674dcaff25010e09e450aec458b8870d9e98c46f99538db457ab659b321d9989)

function(vantrelle_windows_freeglut)
  if(NOT EXISTS "${VANTRELLE_FREEGLUT_ARCHIVE}")
    # Indented, so that CMake prints it as one line, unwrapped.
    message(FATAL_ERROR " No freeglut archive at ${VANTRELLE_FREEGLUT_ARCHIVE}: "
                        "pass -DVANTRELLE_FREEGLUT_ARCHIVE=/path/to/freeglut-3.8.0.tar.gz")
  endif()
  if(POLICY CMP0135)
    cmake_policy(SET CMP0135 NEW)  # extracted files dated now, so that a new archive rebuilds
  endif()
  include(ExternalProject)
  set(prefix ${PROJECT_BINARY_DIR}/freeglut)
  set(library ${prefix}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}glut${CMAKE_STATIC_LIBRARY_SUFFIX})
  ExternalProject_Add(freeglut
    URL "${VANTRELLE_FREEGLUT_ARCHIVE}"
    URL_HASH SHA256=${vantrelle_freeglut_sha256}
    PREFIX ${prefix}
    INSTALL_DIR ${prefix}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
               -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
               -DCMAKE_INSTALL_LIBDIR=lib
               -DCMAKE_BUILD_TYPE=Release
               -DFREEGLUT_BUILD_SHARED_LIBS=OFF
               -DFREEGLUT_BUILD_STATIC_LIBS=ON
               -DFREEGLUT_BUILD_DEMOS=OFF
               -DFREEGLUT_REPLACE_GLUT=ON
    BUILD_BYPRODUCTS ${library})
  # The headers arrive at build time; the imported target must name their
  # folder when the build is generated.
  file(MAKE_DIRECTORY ${prefix}/include)
  add_library(GLUT::GLUT STATIC IMPORTED)
  # A static freeglut declares its functions without dllimport only when
  # told, and needs the multimedia timer and GDI.
  set_target_properties(GLUT::GLUT PROPERTIES
    IMPORTED_LOCATION ${library}
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
    INTERFACE_COMPILE_DEFINITIONS FREEGLUT_STATIC
    INTERFACE_LINK_LIBRARIES "OpenGL::GL;winmm;gdi32;user32")
  add_dependencies(GLUT::GLUT freeglut)
endfunction()

macro(vantrelle_windows_libraries)
  if(CMAKE_CROSSCOMPILING)
    vantrelle_windows_freeglut()
  else()
    find_package(GLUT REQUIRED)
  endif()
endmacro()

# The question box is the system's message box; Windows needs no set-up, and
# gives a display mode back by itself when the process ends.
function(vantrelle_windows_platform target)
  add_library(${target} STATIC src/platform/prepare_win32.cpp src/platform/question_box_win32.cpp
                               src/platform/win32/game_mode_guard.cpp)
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
# with it, freeglut's licence among them because the program carries freeglut
# inside. Called after the common packaging settings, whose Unix prefix does
# not belong in a zip.
macro(vantrelle_windows_zip target)
  install(TARGETS ${target} RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  if(TARGET freeglut)
    ExternalProject_Get_Property(freeglut SOURCE_DIR)
    install(FILES ${SOURCE_DIR}/COPYING DESTINATION . RENAME freeglut-COPYING.txt)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endmacro()
