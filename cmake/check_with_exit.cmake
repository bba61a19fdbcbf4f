# Fails the build unless the objects enter GLUT through the with-exit entry
# points.  cmake -DNM=nm -DOBJECTS=a.obj;b.obj -P check_with_exit.cmake
execute_process(COMMAND ${NM} --undefined-only ${OBJECTS} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${OBJECTS}")
endif()
# A freeglut DLL's functions are reached through their __imp_ pointers.
foreach(entry glutInit glutCreateWindow)
  if(NOT symbols MATCHES " (__imp_)?__${entry}WithExit\n")
    message(FATAL_ERROR "${entry} is not entered through __${entry}WithExit: is GLUT_DISABLE_ATEXIT_HACK defined?")
  endif()
  if(symbols MATCHES " (__imp_)?${entry}\n")
    message(FATAL_ERROR "${entry} is called directly instead of through __${entry}WithExit")
  endif()
endforeach()
