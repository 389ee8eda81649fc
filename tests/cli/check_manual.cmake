# The manual page renders without warnings and describes every command the tool lists.
#   cmake -DCLI=... -DMANUAL=... -P check_manual.cmake

execute_process(COMMAND groff -man -ww -z "${MANUAL}" RESULT_VARIABLE result
                ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff could not render ${MANUAL} cleanly (${result}):\n${warnings}")
endif()

execute_process(COMMAND "${CLI}" --help RESULT_VARIABLE result OUTPUT_VARIABLE help)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CLI} --help failed (${result})")
endif()
file(READ "${MANUAL}" manual)
string(REGEX MATCHALL "\n  ([a-z]+( [a-z]+)?)  " commands "${help}")
list(LENGTH commands count)
if(count LESS 10)
    message(FATAL_ERROR "no commands found in the tool's help:\n${help}")
endif()
foreach(line IN LISTS commands)
    string(STRIP "${line}" command)
    if(NOT manual MATCHES "\n(\\.B[IR]? \"?|\\\\fB)${command}")
        message(FATAL_ERROR "the manual page does not describe '${command}'")
    endif()
endforeach()
