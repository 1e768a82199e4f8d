/*
 * Builds the whole help text as one string, from top to bottom, with fixed paragraphs between
 * lists read from the tables of kinds and layouts. A new entry in those tables appears without a
 * change here, but the choices for marks= are typed into the fixed text and have to be kept in
 * step by hand.
 */
#include "help_text.h"

#include "kinds.h"
#include "layout.h"

namespace gen {
namespace {

void Row(std::string& out, const std::string& name, const std::string& sizes, const std::string& about) {
  std::string left = "  " + name;
  if (!sizes.empty()) left += " " + sizes;
  out += left;
  // Descriptions start at column 34, as in the typed marks lines. A left part of 33 characters
  // still gets one space; from 34 on, the description moves to its own line.
  out += left.size() < 34 ? std::string(34 - left.size(), ' ') : "\n" + std::string(34, ' ');
  out += about + "\n";
}

}  // namespace

std::string HelpText() {
  std::string out =
      "usage: tambril-gen KIND [NAME=VALUE ...]\n"
      "       tambril-gen --list | --features | --help\n"
      "\n"
      "Writes one task input file to standard output. The bytes depend on the\n"
      "arguments alone: seed=S (default 1, up to 18446744073709551615) and the\n"
      "others give the same file on every build and platform. Vertices get random\n"
      "numbers and edges a random order and direction.\n"
      "\n"
      "Graph families (defaults shown; also marks=, shuffle= and layout=):\n";
  for (const Kind& kind : Kinds()) {
    if (kind.shape != nullptr) Row(out, kind.name, kind.sizes, kind.about);
  }
  out +=
      "\n"
      "Marks of a family:\n"
      "  marks=random density=P          each vertex with a chance of P per cent (default 50)\n"
      "  marks=count count=K             K random vertices (default 1)\n"
      "  marks=end                       the family's first vertex: an end of the path,\n"
      "                                  the centre of the star, a corner, the root\n"
      "  marks=side                      one colour class of a two-colouring from it\n"
      "  marks=all, marks=none\n"
      "  shuffle=no                      vertices numbered and edges written as built\n"
      "\n"
      "Kinds named by check-tests' coverage features; the file has the feature for\n"
      "every seed and every size accepted, and a size that cannot have it is refused.\n"
      "Invalid ones are a valid file of n vertices and m edges with the least change\n"
      "that breaks the rule named:\n";
  for (const Kind& kind : FeatureKinds()) Row(out, kind.name, kind.sizes, kind.about);
  // The heading ends with one space and each name brings another before it, so the list is
  // indented by two and has no space at its end.
  out += "\nLayouts (layout=NAME); read the same by solution and tambril:\n ";
  for (const std::string& name : LayoutNames(true)) {
    out += ' ';
    out += name;
  }
  out +=
      "\nRead differently (families only): tambril skips the rest of the line after N,\n"
      "after M and after each edge, and stops at a Ctrl-Z byte, which solution rejects:\n ";
  for (const LayoutName& entry : Layouts()) {
    if (entry.same_reading) continue;
    out += ' ';
    out += entry.name;
  }
  // The first newline ends the line of names, which the loop leaves open; the second makes the
  // blank line.
  out +=
      "\n\nExit status 0 when the file is written, 1 when writing it fails, 2 when the\n"
      "arguments cannot make a file of the kind asked (nothing is written then).\n";
  return out;
}

}  // namespace gen
