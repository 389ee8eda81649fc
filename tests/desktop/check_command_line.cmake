# The editor answers --help and --version on the terminal and ends at once, before any window
# opens; a wrong option or a second file ends it at once with status 1 and says why. A run that
# opened the start-up screen instead would wait for the user and time out.
#   cmake -DPROGRAM=... -DVERSION=... -P check_command_line.cmake

set(ENV{QT_QPA_PLATFORM} offscreen)

# expect(ARGUMENTS STATUS STREAM PATTERN): `PROGRAM ARGUMENTS` (a list) ends within seconds with
# STATUS, and its standard output (STREAM out) or error (STREAM err) matches PATTERN.
function(expect argument status stream pattern)
    execute_process(COMMAND "${PROGRAM}" ${argument} TIMEOUT 20 RESULT_VARIABLE result
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result STREQUAL "${status}")
        message(FATAL_ERROR "korvane ${argument}: status ${result}, expected ${status}\n"
                            "output:\n${out}\nerrors:\n${err}")
    endif()
    if(NOT "${${stream}}" MATCHES "${pattern}")
        message(FATAL_ERROR "korvane ${argument}: standard ${stream} does not match "
                            "'${pattern}':\n${${stream}}")
    endif()
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
# --help and --version need no display: asked in a terminal with none, they still answer.
unset(ENV{QT_QPA_PLATFORM})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
expect(--version 0 out "^korvane ${version}\n$")
expect(-v 0 out "^korvane ${version}\n$")
expect(--help 0 out "^Usage: [^\n]*korvane \\[options\\] \\[file\\]\n.*-h, --help.*--help-all.*-v, --version.*file +The game file to open")
set(ENV{QT_QPA_PLATFORM} offscreen)
# The full help adds what every Qt program takes, such as the platform to draw on.
expect(--help-all 0 out "-platform")
expect(--no-such-option 1 err "korvane: Unknown option 'no-such-option'")
# One game file is taken (the menu entry passes it); a second is refused.
expect("tc2e.exe;second.exe" 1 err "korvane: Unexpected argument 'second.exe'")
