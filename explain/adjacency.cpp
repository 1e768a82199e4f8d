#include "adjacency.h"

namespace explain {

bool RepeatsAPair(const Adjacency& lists) {
  // seen[w] == v: w was met in v's list already.
  std::vector<std::int32_t> seen(static_cast<std::size_t>(lists.n) + 1, 0);
  for (int v = 1; v <= lists.n; ++v) {
    for (std::int32_t at = lists.start[static_cast<std::size_t>(v)]; at < lists.start[static_cast<std::size_t>(v) + 1]; ++at) {
      std::int32_t& mark = seen[static_cast<std::size_t>(lists.neighbours[static_cast<std::size_t>(at)])];
      if (mark == v) return true;
      mark = v;
    }
  }
  return false;
}

}  // namespace explain
