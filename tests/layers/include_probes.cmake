# Builds the two probes of the build tree BUILD: the one that includes headers of its own layer
# and below must compile; the one that includes a header of a layer above must fail, and fail
# because that header is not found (in the compiler's own words, hence LC_ALL=C).
function(build_probe name)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                ${CMAKE_COMMAND} --build ${BUILD} --target ${PROBES}_${name}_probe
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(result ${result} PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

build_probe(own_layer)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "an include of the layer's own headers failed:\n${output}")
endif()
build_probe(climbing)
if(result EQUAL 0)
    message(FATAL_ERROR "a header of the kit was found from resources/")
endif()
if(NOT output MATCHES "ui/kit/dialog\\.h: No such file or directory")
    message(FATAL_ERROR "the climbing include failed, but not for want of the header:\n${output}")
endif()
