# The X11 side of the build: its libraries, its question box and platform
# layer, and how the program is installed on a Linux desktop.

# GLX beside OpenGL itself: the window class reaches the picture window
# through it, and the tests read the window's visual with it.
set(vantrelle_opengl_components OpenGL GLX)

macro(vantrelle_x11_libraries)
  find_package(GLUT REQUIRED)
  find_package(X11 REQUIRED)
  find_package(Threads REQUIRED)
  foreach(library Xft Xrender Xrandr Xinerama Xxf86vm xkbcommon)
    if(NOT TARGET X11::${library})
      string(TOLOWER ${library} package)
      message(FATAL_ERROR "${library} development files not found (Debian: lib${package}-dev)")
    endif()
  endforeach()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FriBidi QUIET IMPORTED_TARGET fribidi)
  if(NOT TARGET PkgConfig::FriBidi)
    message(FATAL_ERROR "FriBidi development files not found (Debian: libfribidi-dev)")
  endif()
endmacro()

# The process hands -display on to the question box, and the picture window
# gets the box's class through GLX. The game mode's guard reads and sets the
# display's mode through XF86VidMode, as freeglut switches it. Xwayland is
# told by its RandR outputs, read through libXrandr loaded at run time: its
# headers are used, the library not linked.
function(vantrelle_x11_platform target)
  add_library(${target} STATIC src/platform/x11/prepare.cpp src/platform/x11/window_class.cpp
                               src/platform/x11/xwayland.cpp src/platform/x11/game_mode_guard.cpp)
  target_link_libraries(${target} PRIVATE X11::X11 X11::Xxf86vm OpenGL::GLX ${CMAKE_DL_LIBS})
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:X11::Xrandr,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

# The question box is a small Xlib and Xft dialog, with the program's class.
function(vantrelle_x11_question_box target platform)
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
  find_package(PkgConfig)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(ATK_BRIDGE IMPORTED_TARGET atk-bridge-2.0 dbus-1)
  endif()
  if(NOT TARGET PkgConfig::ATK_BRIDGE)
    message(FATAL_ERROR "ATK bridge or D-Bus development files not found "
                        "(Debian: pkgconf libatk-bridge2.0-dev libdbus-1-dev)")
  endif()
  target_include_directories(${target} SYSTEM PRIVATE
                             $<TARGET_PROPERTY:PkgConfig::ATK_BRIDGE,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE VANTRELLE_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()

function(vantrelle_x11_program target)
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
