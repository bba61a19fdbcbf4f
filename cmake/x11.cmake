# The X11 side of the build: its libraries, its question box and platform
# layer, and how the program is installed on a Linux desktop.

# GLX beside OpenGL itself: the window class reaches the picture window
# through it, and the tests read the window's visual with it.
set(vantrelle_opengl_components OpenGL GLX)

macro(vantrelle_platform_libraries)
  find_package(GLUT REQUIRED)
  find_package(X11 REQUIRED)
  find_package(Threads REQUIRED)
  foreach(library Xft Xrender Xrandr Xinerama Xxf86vm xkbcommon)
    if(NOT TARGET X11::${library})
      string(TOLOWER ${library} package)
      message(FATAL_ERROR "${library} development files not found (Debian: lib${package}-dev)")
    endif()
  endforeach()
  # FriBidi, ATK's AT-SPI bridge and D-Bus tell their flags through
  # pkg-config; the tests and the benchmark speak D-Bus too.
  find_package(PkgConfig REQUIRED)
  foreach(module FriBidi:fribidi:libfribidi-dev ATK_BRIDGE:atk-bridge-2.0:libatk-bridge2.0-dev DBus:dbus-1:libdbus-1-dev)
    string(REPLACE ":" ";" module ${module})
    list(GET module 0 name)
    list(GET module 1 package)
    list(GET module 2 debian)
    pkg_check_modules(${name} QUIET IMPORTED_TARGET ${package})
    if(NOT TARGET PkgConfig::${name})
      message(FATAL_ERROR "${package} development files not found (Debian: ${debian})")
    endif()
  endforeach()
endmacro()

# The process hands -display on to the question box, and the picture window
# gets the box's class through GLX. The game mode's guard reads and sets the
# display's mode through XF86VidMode, as freeglut switches it. Xwayland is
# told by its RandR outputs, read through libXrandr loaded at run time: its
# headers are used, the library not linked.
function(vantrelle_platform_layer target)
  add_library(${target} STATIC src/platform/x11/prepare.cpp src/platform/x11/window_class.cpp
                               src/platform/x11/xwayland.cpp src/platform/x11/game_mode_guard.cpp)
  target_link_libraries(${target} PRIVATE X11::X11 X11::Xxf86vm OpenGL::GLX ${CMAKE_DL_LIBS})
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:X11::Xrandr,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

# The question box is a small Xlib and Xft dialog, with the program's class.
function(vantrelle_question_box target platform)
  include(${PROJECT_SOURCE_DIR}/src/question_box/x11/sources.cmake)
  add_library(${target} STATIC ${vantrelle_question_box_sources})
  target_link_libraries(${target} PRIVATE ${platform} X11::X11 Threads::Threads)
  # The box is prepared on a thread of its own while glutInit runs, and loads
  # the libraries that only it needs there: their headers are used, the
  # libraries not linked. Xft draws the text; RandR lists the monitors a
  # dialog is centred on and tells when they change, Xinerama where it has
  # none; Render draws the icon's smooth edge. The labels in the user's
  # language: xkbcommon tells what a key types, FriBidi orders and shapes
  # right-to-left text.
  foreach(box_part X11::Xft Fontconfig::Fontconfig Freetype::Freetype X11::Xrender X11::Xrandr X11::Xinerama
                   X11::xkbcommon PkgConfig::FriBidi)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${box_part},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  # ATK, its AT-SPI bridge and D-Bus are opened at run time, and only when a
  # screen reader wants the box: their headers are used, their libraries not
  # linked.
  foreach(box_part PkgConfig::ATK_BRIDGE PkgConfig::DBus)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${box_part},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_definitions(${target} PRIVATE VANTRELLE_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()

function(vantrelle_program target)
  # Debian keeps man pages and changelogs compressed; -n leaves the name and
  # time out of the header, so the same sources give the same package.
  set(compressed_docs)
  foreach(doc vantrelle.6 changelog)
    add_custom_command(OUTPUT ${doc}.gz COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/data/${doc} > ${doc}.gz
                       DEPENDS data/${doc} VERBATIM)
    list(APPEND compressed_docs ${PROJECT_BINARY_DIR}/${doc}.gz)
  endforeach()
  add_custom_target(${target}_docs ALL DEPENDS ${compressed_docs})

  # The desktop entry, its icon and the AppStream metadata share one
  # reverse-domain ID, as software centres expect.
  set(app_id example.vantrelle.Vantrelle)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES data/${app_id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_BINARY_DIR}/vantrelle.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()

# A Debian package. The question box loads its libraries at run time, where
# the computed dependencies cannot see them, so they come from its table of
# them; it draws its text with fontconfig's sans font, and opens ATK's AT-SPI
# bridge for screen readers.
macro(vantrelle_package target)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  include(${PROJECT_SOURCE_DIR}/src/question_box/x11/libraries/libraries.cmake)
  list(JOIN vantrelle_box_library_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, libgl1-mesa-dri, libatk-bridge2.0-0")
endmacro()
