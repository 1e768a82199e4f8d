/*
 * The constructor reduces vertices 1..n to a bounding box and one scale for both axes; the other
 * methods map through these and the caller's layout, which must outlive the object.
 */
#include "placement.h"

#include <algorithm>
#include <cmath>

namespace explain {

Placement::Placement(const Layout& layout, int n, double side, double margin) : layout_(layout), side_(side), margin_(margin) {
  // Vertex 1 seeds the box, so the layout must hold at least one vertex.
  min_x_ = max_x_ = layout.at[1].x;
  min_y_ = max_y_ = layout.at[1].y;
  for (int v = 2; v <= n; ++v) {
    min_x_ = std::min(min_x_, layout.at[static_cast<std::size_t>(v)].x);
    max_x_ = std::max(max_x_, layout.at[static_cast<std::size_t>(v)].x);
    min_y_ = std::min(min_y_, layout.at[static_cast<std::size_t>(v)].y);
    max_y_ = std::max(max_y_, layout.at[static_cast<std::size_t>(v)].y);
  }
  const double extent = std::max(max_x_ - min_x_, max_y_ - min_y_);
  // With all vertices on one spot, scale 0 avoids dividing by zero and X gives side / 2.
  scale_ = extent > 0 ? (side - 2 * margin) / extent : 0;
}

double Placement::height() const { return std::round(2 * margin_ + (max_y_ - min_y_) * scale_); }

double Placement::X(int v) const {
  // Side 100, margin 10, layout 2 wide and 4 tall: scale 20 uses 40 of 80, so everything shifts
  // right by 20.
  return margin_ + (side_ - 2 * margin_ - (max_x_ - min_x_) * scale_) / 2 + (layout_.at[static_cast<std::size_t>(v)].x - min_x_) * scale_;
}

double Placement::Y(int v) const { return margin_ + (max_y_ - layout_.at[static_cast<std::size_t>(v)].y) * scale_; }

}  // namespace explain
