// A layout scaled into a picture of a given width: the one placement every
// picture of a graph shares, so the same vertex sits at the same spot in each.
#pragma once

#include "graphviz_layout.h"

namespace explain {

// The layout scaled to `side` pixels across (or down, when it is taller
// than wide), `margin` kept free at each edge; y downwards. A flat layout
// gives a low picture.
class Placement {
 public:
  Placement(const Layout& layout, int n, double side, double margin);
  double height() const;
  // Centred across when the layout is taller than wide.
  double X(int v) const;
  double Y(int v) const;

 private:
  const Layout& layout_;
  double side_, margin_;
  double min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0, scale_ = 0;
};

}  // namespace explain
