# The X11 side of the build: its libraries and its platform layer.

macro(vantrelle_x11_libraries)
  find_package(GLUT REQUIRED)
  find_package(X11 REQUIRED)
  if(NOT TARGET X11::Xft)
    message(FATAL_ERROR "Xft development files not found (Debian: libxft-dev)")
  endif()
endmacro()

# The question box is a small Xlib and Xft dialog; the process hands
# -display on to it.
function(vantrelle_x11_platform target)
  add_library(${target} STATIC src/platform/prepare_x11.cpp src/platform/question_box_x11.cpp)
  target_link_libraries(${target} PRIVATE X11::X11 X11::Xft)
endfunction()
