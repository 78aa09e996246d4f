# GoogleTest for the test suite, the kit's scripted backend among it: the machine's package on
# Linux; built from Debian's source package for Windows, with the module's compiler.
if(WIN32)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()
