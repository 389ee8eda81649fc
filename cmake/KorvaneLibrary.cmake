# korvane_add_library(NAME SOURCES... LIBS...): one layer's static library, linked publicly to
# the layers and Qt modules it builds on. Headers are included by their layer,
# "gamefile/field.h", so every library puts src/ on the include path and a reader sees at the
# include line which layer a name comes from.
function(korvane_add_library name)
    cmake_parse_arguments(LIB "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${LIB_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${LIB_LIBS})
endfunction()
