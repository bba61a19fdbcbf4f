# The X11 side of the build: its libraries, its platform layer, and how the
# program is installed on a Linux desktop.

macro(vantrelle_x11_libraries)
  find_package(OpenGL REQUIRED COMPONENTS GLX)
  find_package(GLUT REQUIRED)
  find_package(X11 REQUIRED)
  foreach(library Xft Xrandr Xinerama Xxf86vm)
    if(NOT TARGET X11::${library})
      string(TOLOWER ${library} package)
      message(FATAL_ERROR "${library} development files not found (Debian: lib${package}-dev)")
    endif()
  endforeach()
endmacro()

# The question box is a small Xlib and Xft dialog; the process hands
# -display on to it, and the picture window gets the box's class through GLX.
# The game mode's guard reads and sets the display's mode through
# XF86VidMode, as freeglut switches it.
function(vantrelle_x11_platform target)
  add_library(${target} STATIC src/platform/prepare_x11.cpp src/platform/question_box_x11.cpp
                               src/platform/font_x11.cpp src/platform/layout_x11.cpp src/platform/monitor_x11.cpp
                               src/platform/keys_x11.cpp src/platform/dialog_hints_x11.cpp
                               src/platform/window_class_x11.cpp src/platform/x11/game_mode_guard.cpp)
  # RandR lists the monitors a dialog is centred on; Xinerama where it has none.
  target_link_libraries(${target} PRIVATE X11::X11 X11::Xft X11::Xrandr X11::Xinerama X11::Xxf86vm OpenGL::GLX)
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
