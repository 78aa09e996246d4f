cmake_minimum_required(VERSION 3.25)
# Fails unless the module exports exactly ZYLDSIGN 1, ZYLDCREATE 2, ZYLDVALIDATE 3 and
# ZYLDEXPORT 4, by name and ordinal, and imports from the system's own DLLs alone (a host ships
# one file: no C++ run-time, libgcc or winpthread DLL beside it).
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)

string(REGEX MATCH "Ordinal Base[ \t]+([0-9]+)" ignored "${headers}")
set(base ${CMAKE_MATCH_1})
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" table "${headers}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_0-9]+" rows "${table}")
set(exports "")
foreach(row IN LISTS rows)
    string(REGEX MATCH "\\[ *([0-9]+)\\] ([A-Za-z_0-9]+)" ignored "${row}")
    math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
    list(APPEND exports "${CMAKE_MATCH_2}@${ordinal}")
endforeach()
list(SORT exports)
set(expected ZYLDCREATE@2 ZYLDEXPORT@4 ZYLDSIGN@1 ZYLDVALIDATE@3)
if(NOT exports STREQUAL "${expected}")
    message(FATAL_ERROR "exported: ${exports}\nexpected: ${expected}")
endif()

# The system finds DLLs by name whatever the case; import libraries spell them either way.
set(system_dlls ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL
    OLE32.DLL SHELL32.DLL USER32.DLL)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOUPPER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls)
        message(FATAL_ERROR "imports ${dll}, which is not a system DLL")
    endif()
endforeach()
message(STATUS "exports ${exports}; imports ${imports}")
