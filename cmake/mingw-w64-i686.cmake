# Cross build of the 32-bit Windows console programs with Debian's
# g++-mingw-w64-i686-win32:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
#   cmake --build build-win32
# or the same with the preset: cmake --preset win32 && cmake --build --preset win32
# Targets that need POSIX leave themselves out of such a build.
set(MINGW_W64_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
