include(${CMAKE_CURRENT_LIST_DIR}/KorvanePrecompiled.cmake)

# korvane_add_library(NAME SOURCES... LIBS...): one layer's static library, linked publicly to
# the layers and Qt modules it builds on. Headers are included by their layer,
# "gamefile/field.h", so every library puts src/ on the include path and a reader sees at the
# include line which layer a name comes from. A library that lists Qt6::Widgets is a widget
# library; every other one needs QtCore only.
function(korvane_add_library name)
    cmake_parse_arguments(LIB "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${LIB_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${LIB_LIBS})
    if("Qt6::Widgets" IN_LIST LIB_LIBS)
        set_target_properties(${name} PROPERTIES KORVANE_FAMILY widgets)
    else()
        set_target_properties(${name} PROPERTIES KORVANE_FAMILY core)
    endif()
    get_target_property(family ${name} KORVANE_FAMILY)
    korvane_precompile(${name} ${family})
endfunction()

# The family of a program or test that links LIBS: widgets if any of them is a widget library or
# Qt6::Widgets itself, else core.
function(korvane_family_of out)
    set(family core)
    foreach(lib IN LISTS ARGN)
        if(lib STREQUAL "Qt6::Widgets")
            set(family widgets)
        elseif(TARGET ${lib})
            get_target_property(lib_family ${lib} KORVANE_FAMILY)
            if(lib_family STREQUAL "widgets")
                set(family widgets)
            endif()
        endif()
    endforeach()
    set(${out} ${family} PARENT_SCOPE)
endfunction()
