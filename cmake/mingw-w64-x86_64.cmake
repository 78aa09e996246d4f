# Cross-compiles for 64-bit Windows with Debian's mingw-w64, in its posix thread model so that
# C++20 threads and <mutex> work. The programs built run under Wine on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZYLD_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZYLD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZYLD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZYLD_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${ZYLD_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ZYLD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
