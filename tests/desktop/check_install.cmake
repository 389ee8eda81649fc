# Installs the build into an empty prefix, then checks what a desktop finds there: one menu
# entry whose program and icon are installed, the icon at every size it claims, and an entry
# and metainfo that desktop-file-validate and appstreamcli accept.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake

function(run)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGV} failed (${result}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(require_file path)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")

file(GLOB entries "${PREFIX}/share/applications/*.desktop")
list(LENGTH entries count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one menu entry, found: ${entries}")
endif()
run(desktop-file-validate "${entries}")
if(output MATCHES "error|warning")
    message(FATAL_ERROR "desktop-file-validate:\n${output}")
endif()

file(STRINGS "${entries}" exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" program "${exec}")
require_file("${PREFIX}/bin/${program}")
# A file opened with the entry reaches the program, which opens the main menu on it.
if(NOT exec STREQUAL "Exec=${program} %f")
    message(FATAL_ERROR "the menu entry does not pass the file it opens: ${exec}")
endif()

file(STRINGS "${entries}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
require_file("${PREFIX}/share/icons/hicolor/scalable/apps/${icon}.svg")
foreach(size 16 24 32 48 64 128 256)
    set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${icon}.png")
    require_file("${png}")
    # A PNG's width and height are the two big-endian words after its signature and the
    # header chunk's length and type.
    file(READ "${png}" header OFFSET 16 LIMIT 8 HEX)
    math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${side}" 2 -1 side)
    string(LENGTH "${side}" digits)
    math(EXPR padding "8 - ${digits}")
    string(REPEAT "0" ${padding} zeros)
    if(NOT header STREQUAL "${zeros}${side}${zeros}${side}")
        message(FATAL_ERROR "${png} is not ${size} x ${size} pixels (header ${header})")
    endif()
endforeach()

# Validates the metainfo offline, and that the entry it launches is installed beside it. Errors
# and warnings fail (appstreamcli itself fails on both today); notes are only shown.
run(appstreamcli validate-tree --no-net "${PREFIX}")
message(STATUS "${output}")
if(output MATCHES "(^|\n) *[EW]: ")
    message(FATAL_ERROR "appstreamcli finds errors or warnings in the metainfo")
endif()

# The manual page, and the command-line tool with its own, install beside the editor.
require_file("${PREFIX}/share/man/man1/korvane.1")
require_file("${PREFIX}/bin/korvane-cli")
require_file("${PREFIX}/share/man/man1/korvane-cli.1")
