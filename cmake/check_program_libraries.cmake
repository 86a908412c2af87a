# Fails when a program would load a library it has no use for: the loader's list of what
# PROGRAM loads (ldd, which reads it without running the program) must hold nothing that the
# regular expression FORBIDDEN matches.
#   cmake -DPROGRAM=<file> -DFORBIDDEN=<regex> -P check_program_libraries.cmake
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libraries ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The libraries of ${PROGRAM} cannot be listed: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${libraries}")
set(found "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "${FORBIDDEN}")
    list(APPEND found "${line}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "${PROGRAM} loads what it has no use for:\n  ${shown}")
endif()
