# The editor's manual page renders without warnings and describes every option its --help lists.
#   cmake -DPROGRAM=... -DMANUAL=... -P check_manual.cmake

execute_process(COMMAND groff -man -ww -z "${MANUAL}" RESULT_VARIABLE result
                ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff could not render ${MANUAL} cleanly (${result}):\n${warnings}")
endif()

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --help TIMEOUT 20 RESULT_VARIABLE result OUTPUT_VARIABLE help
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${result}):\n${errors}")
endif()
string(REGEX MATCHALL "\n  (-[a-z], )?--[a-z-]+" options "${help}")
list(LENGTH options count)
if(count LESS 3)
    message(FATAL_ERROR "no options found in the program's help:\n${help}")
endif()

file(READ "${MANUAL}" manual)
string(FIND "${manual}" "\n.SH OPTIONS\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "the manual page has no OPTIONS section")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${manual}" ${start} -1 described)
# From the OPTIONS heading to the next section's.
string(FIND "${described}" "\n.SH " end)
string(SUBSTRING "${described}" 0 ${end} described)
foreach(option IN LISTS options)
    string(REGEX REPLACE "^\n  (-[a-z], )?--" "" name "${option}")
    string(REPLACE "-" "\\\\-" escaped "${name}")
    if(NOT described MATCHES "\n\\.B[IR]? [^\n]*\\\\-\\\\-${escaped}(\n|[^\\\\a-z])")
        message(FATAL_ERROR "the manual page's OPTIONS do not describe --${name}")
    endif()
endforeach()
