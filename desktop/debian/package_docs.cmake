# Run by CPack in its staging folder, just before it makes the .deb: adds what Debian asks of a
# package and a plain `cmake --install` has no use for. The copyright and the Debian changelog go
# to /usr/share/doc/korvane, lintian's overrides to /usr/share/lintian/overrides, and every
# manual page is compressed; gzip -n leaves out names and times, so the same sources give the
# same package.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
set(overrides "${root}/share/lintian/overrides")

file(MAKE_DIRECTORY "${doc}" "${overrides}")
file(COPY_FILE "${CPACK_KORVANE_DEBIAN_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_KORVANE_DEBIAN_DIR}/lintian-overrides" "${overrides}/${CPACK_PACKAGE_NAME}")
execute_process(COMMAND gzip -9n --stdout "${CPACK_KORVANE_DEBIAN_DIR}/changelog"
                OUTPUT_FILE "${doc}/changelog.Debian.gz" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the changelog (${result})")
endif()
file(CHMOD "${doc}/copyright" "${doc}/changelog.Debian.gz" "${overrides}/${CPACK_PACKAGE_NAME}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(GLOB manuals "${root}/share/man/man[1-9]/*.[1-9]")
if(NOT manuals)
    message(FATAL_ERROR "no manual pages under ${root}/share/man")
endif()
execute_process(COMMAND gzip -9n ${manuals} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the manual pages (${result})")
endif()
