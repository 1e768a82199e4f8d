# Shared part of the mingw-w64 toolchain files: Debian's cross compilers with
# the win32 thread model, and programs that need no DLL besides the system's.
#
# Included by mingw-w64-x86_64.cmake and mingw-w64-i686.cmake after they set
# MINGW_W64_TRIPLE (x86_64-w64-mingw32 or i686-w64-mingw32) and
# CMAKE_SYSTEM_PROCESSOR.

set(CMAKE_SYSTEM_NAME Windows)

# The -win32 names pick the win32 thread model even where the posix one is
# installed beside it; its C++ run-time needs no winpthread DLL.
set(CMAKE_C_COMPILER ${MINGW_W64_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${MINGW_W64_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${MINGW_W64_TRIPLE}-windres)

# Headers and libraries come from the cross tree only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_W64_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc and libstdc++ linked in: the programs import only Windows' own DLLs
# (KERNEL32 and the system C run-time msvcrt).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
