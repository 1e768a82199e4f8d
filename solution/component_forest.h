// The component forest: the graph's connected components and a two-colouring
// of each, gathered as the edges are read.
//
// Instead of adjacency lists that a depth-first search walks after the input,
// every edge joins the trees of a forest as it arrives, each vertex holding
// the parity of its path to the root of its tree. The trees are the connected
// components, and the parity to the root is a colouring of each one in which
// every tree edge joins two colours; an edge that meets two vertices of one
// tree with the same parity closes an odd cycle. So the components, their
// colour classes (up to swapping the two colours of a whole component) and
// whether an edge of one of them joins two vertices of the same colour are
// what a depth-first colouring finds.
//
// The tables are static, indexed by vertex from 1, and cleared only by
// ClearForest; nothing is allocated.
#pragma once

namespace solution {

// Where a vertex stands in the forest.
struct Place {
  int root;    // the root of its tree: one vertex that names the component
  int parity;  // of the path from the vertex to the root: 1 when their colours differ
};

// Every vertex a tree of its own, no odd cycle anywhere.
void ClearForest();

// The root of v's tree and v's parity to it. Shortens the path that it walks.
Place Find(int v);

// Takes the edge x, y into the forest: joins the two trees with x and y in
// different colours, or notes an odd cycle when both are in one tree already
// with the same colour. `vertices` is the graph's vertex count.
void Join(int x, int y, int vertices);

// True once one tree holds every vertex and has an odd cycle: no further edge
// can change the components, the colour classes or the odd cycles, so the
// rest need not be joined.
bool ForestSettled();

// Whether an edge of the tree rooted at `root` joins two vertices of one colour.
bool OddCycle(int root);

}  // namespace solution
