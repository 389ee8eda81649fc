# Builds the .deb from the build folder and checks that it carries the program, its menu
# entry, icons, metainfo and manual pages under /usr, and depends on the Qt libraries and the
# font the program needs, so that installing it on a bare Debian pulls them in; that lintian
# finds no error in it; and that everything in it that names a version names the project's.
#   cmake -DBUILD_DIR=... -DCPACK=... -DWORK=... -DVERSION=... -P check_package.cmake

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
              "usr/share/icons/hicolor/48x48/apps/[^/\n]+\\.png\n"
              "usr/share/man/man1/korvane\\.1\\.gz\n" "usr/share/man/man1/korvane-cli\\.1\\.gz\n")
    if(NOT output MATCHES " \\./${entry}")
        message(FATAL_ERROR "the package holds no ${entry}:\n${output}")
    endif()
endforeach()
message(STATUS "${packages}: Depends: ${depends}")

# Warnings and notes are shown; errors fail. As root, lintian needs to be told that is meant.
execute_process(COMMAND lintian --allow-root --display-info "${packages}" RESULT_VARIABLE result
                OUTPUT_VARIABLE lints ERROR_VARIABLE lints)
message(STATUS "lintian:\n${lints}")
if(NOT result EQUAL 0 OR lints MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian failed (${result}) or finds errors in ${packages}")
endif()

# The package's version is the project's with a Debian revision; the newest entry of its
# changelog, its metainfo's newest release, the manual pages and both programs name the same.
run(dpkg-deb --field "${packages}" Version)
string(STRIP "${output}" package_version)
string(REPLACE "." "\\." version "${VERSION}")
if(NOT package_version MATCHES "^${version}-[0-9]+$")
    message(FATAL_ERROR "the package's version ${package_version} is not ${VERSION}-REVISION")
endif()
set(root "${WORK}/root")
run(dpkg-deb --extract "${packages}" "${root}")
set(doc "${root}/usr/share/doc/korvane")
run(gzip -dc "${doc}/changelog.Debian.gz")
string(REPLACE "." "\\." package_pattern "${package_version}")
if(NOT output MATCHES "^korvane \\(${package_pattern}\\) ")
    message(FATAL_ERROR "the changelog's newest entry is not ${package_version}:\n${output}")
endif()
file(GLOB metainfo "${root}/usr/share/metainfo/*.xml")
file(READ "${metainfo}" output)
if(NOT output MATCHES "<releases>[ \n]*<release version=\"${version}\"")
    message(FATAL_ERROR "the metainfo's newest release is not ${VERSION}:\n${output}")
endif()
foreach(page korvane korvane-cli)
    run(gzip -dc "${root}/usr/share/man/man1/${page}.1.gz")
    if(NOT output MATCHES "^\\.TH [^\n]* \"Korvane ${version}\" ")
        message(FATAL_ERROR "the manual page ${page}(1) does not name Korvane ${VERSION}")
    endif()
endforeach()
set(ENV{QT_QPA_PLATFORM} offscreen)
foreach(program korvane korvane-cli)
    run("${root}/usr/bin/${program}" --version)
    if(NOT output STREQUAL "${program} ${VERSION}\n")
        message(FATAL_ERROR "${program} --version says '${output}', not '${program} ${VERSION}'")
    endif()
endforeach()
