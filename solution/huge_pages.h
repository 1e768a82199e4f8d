// Backing a large static table with 2 MiB pages.
//
// The first touch of every 4 KiB page costs a page fault, and on the hosts
// this runs on a fault costs about as much as parsing a few thousand input
// numbers; the solver's large tables would take some 700 of them. A table that
// is aligned to kHugePage and advised here is backed by a few huge pages
// instead. Only a hint: when the kernel declines, the table works the same.
#pragma once

#include <cstddef>

namespace solution {

// 2 MiB where the host has huge pages to offer (Linux). Elsewhere nothing is
// advised, and a plain page keeps within what the object format can align.
#ifdef __linux__
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
#else
inline constexpr std::size_t kHugePage = 4096;
#endif

// `start` must be aligned to kHugePage; `size` is rounded by the kernel.
void AdviseHugePages(void* start, std::size_t size);

}  // namespace solution
