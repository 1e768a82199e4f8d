# Cross build of the 64-bit Windows console programs with Debian's
# g++-mingw-w64-x86-64-win32:
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake --build build-win64
# or the same with the preset: cmake --preset win64 && cmake --build --preset win64
# Targets that need POSIX leave themselves out of such a build.
set(MINGW_W64_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
