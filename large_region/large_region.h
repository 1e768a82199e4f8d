// Large blocks of memory straight from the host, for the programs whose
// speed hangs on how fast the kernel fills their largest buffers
// (tambril-explain's operator new, tambril-gen's buffers). Each 4 KiB page
// touched for the first time is a fault; a block here is put on 2 MiB pages
// where the host offers them, so that the kernel fills it a huge page at a
// time. Pages never touched cost nothing, so a generous size is free.
// large_region_posix.cpp on POSIX hosts, large_region_windows.cpp on
// Windows; CMake picks one.
#pragma once

#include <cstddef>

namespace large_region {

// `size` bytes (at least 1) of zero-filled memory that nothing else uses,
// aligned to 64 bytes at least; nullptr when the host refuses.
void* Map(std::size_t size) noexcept;

// Hands back a block from Map; `size` is the size it was mapped with.
void Unmap(void* block, std::size_t size) noexcept;

}  // namespace large_region
