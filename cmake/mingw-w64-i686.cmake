# Cross-compiles for 32-bit Windows (x86) with Debian's mingw-w64, in its posix thread model, as
# mingw-w64-x86_64.cmake does for 64-bit: the module for 32-bit hosts. The programs built run
# under 32-bit Wine (Debian's wine32, of the i386 architecture).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZYLD_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZYLD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZYLD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZYLD_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${ZYLD_MINGW_PREFIX}-objdump)
# A 64-bit time_t, as on x64: the C run-time's 32-bit one ends in 2038, before certificates made
# today expire.
set(CMAKE_C_FLAGS_INIT -D__MINGW_USE_VC2005_COMPAT)
set(CMAKE_CXX_FLAGS_INIT -D__MINGW_USE_VC2005_COMPAT)

set(CMAKE_FIND_ROOT_PATH /usr/${ZYLD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
