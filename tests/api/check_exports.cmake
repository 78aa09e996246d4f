# Fails unless the module's dynamic symbol table defines exactly EXPECTED (comma-separated).
execute_process(COMMAND nm -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
    list(APPEND names "${name}")
endforeach()
list(SORT names)
string(REPLACE "," ";" EXPECTED "${EXPECTED}")
if(NOT names STREQUAL "${EXPECTED}")
    message(FATAL_ERROR "exported: ${names}\nexpected: ${EXPECTED}")
endif()
