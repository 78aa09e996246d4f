# The layers as the compiler sees them. No target has the source root on its include path:
# each layer's target has an include folder of its own in the build tree, holding a link to
# each of its headers at the header's path from the source root
# (layers/zyld_kit/ui/kit/dialog.h -> ui/kit/dialog.h), so that "ui/kit/dialog.h" is found by
# the sources of the kit and of what links it, and by nothing else. An include that climbs to
# a layer above, or to one that is not linked, fails to compile. Each header is also compiled on
# its own in its target's place (ZYLD_CHECK_HEADERS), so that a header that climbs fails even
# when only the layers above include it.

option(ZYLD_CHECK_HEADERS "Compile every header of the layers on its own" ON)

# zyld_layer_headers(TARGET [FOLDERS folder...] [FILES header...])
# Gives TARGET the headers of the current source folder, or those of FOLDERS (relative to it),
# or the FILES named: public for a library, its own for a program. A header added to a folder
# is found at the next build.
function(zyld_layer_headers target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;FILES" ${ARGN})
    set(source ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT ARG_FILES)
        if(NOT ARG_FOLDERS)
            set(ARG_FOLDERS .)
        endif()
        foreach(folder IN LISTS ARG_FOLDERS)
            file(GLOB found CONFIGURE_DEPENDS RELATIVE ${source} ${source}/${folder}/*.h)
            list(APPEND ARG_FILES ${found})
        endforeach()
    endif()

    file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${source})
    set(folder ${CMAKE_BINARY_DIR}/layers/${target})
    # Made anew each time, so that a header moved away is no longer found here.
    file(REMOVE_RECURSE ${folder})
    set(headers)
    foreach(file IN LISTS ARG_FILES)
        cmake_path(SET header NORMALIZE ${layer}/${file})
        cmake_path(GET header PARENT_PATH parent)
        file(MAKE_DIRECTORY ${folder}/${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${folder}/${header} SYMBOLIC)
        list(APPEND headers ${header})
    endforeach()

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${folder})
    elseif(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${folder})
        return()
    else()
        target_include_directories(${target} PUBLIC ${folder})
    endif()
    if(ZYLD_CHECK_HEADERS AND headers)
        zyld_check_headers_alone(${target} ${headers})
    endif()
endfunction()

# One object per header, which includes the header alone with what TARGET gives those who link
# it.
function(zyld_check_headers_alone target)
    set(checks)
    foreach(header IN LISTS ARGN)
        set(check ${CMAKE_BINARY_DIR}/layers/alone/${header}.cpp)
        file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${header}\"\n" @ONLY)
        list(APPEND checks ${check})
    endforeach()
    add_library(${target}_headers_alone OBJECT ${checks})
    target_link_libraries(${target}_headers_alone PRIVATE ${target})
endfunction()
