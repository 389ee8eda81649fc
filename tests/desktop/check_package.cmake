# Builds the .deb from the build folder and checks that it carries the program, its menu
# entry, icons and metainfo under /usr, and depends on the Qt libraries and the font the
# program needs, so that installing it on a bare Debian pulls them in.
#   cmake -DBUILD_DIR=... -DCPACK=... -DWORK=... -P check_package.cmake

function(run)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGV} failed (${result}):\n${output}${errors}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
run("${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}")
file(GLOB packages "${WORK}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${packages}")
endif()

run(dpkg-deb --field "${packages}" Depends)
set(depends "${output}")
foreach(needed libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 fonts-liberation2 fonts-symbola)
    if(NOT depends MATCHES "(^|[ ,])${needed}([ ,(]|$)")
        message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
endforeach()

run(dpkg-deb --contents "${packages}")
foreach(entry "usr/bin/korvane\n" "usr/share/applications/[^/\n]+\\.desktop\n"
              "usr/share/metainfo/[^/\n]+\\.metainfo\\.xml\n"
              "usr/share/icons/hicolor/scalable/apps/[^/\n]+\\.svg\n"
              "usr/share/icons/hicolor/48x48/apps/[^/\n]+\\.png\n")
    if(NOT output MATCHES " \\./${entry}")
        message(FATAL_ERROR "the package holds no ${entry}:\n${output}")
    endif()
endforeach()
message(STATUS "${packages}: Depends: ${depends}")
