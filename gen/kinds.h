// Every kind that tambril-gen makes: the graph families, one kind for each
// coverage feature of check-tests (named by its id), and long_transient.
#pragma once

#include <string>
#include <vector>

#include "families.h"
#include "layout.h"
#include "parameters.h"
#include "random_source.h"
#include "task.h"

namespace gen {

enum class LayoutChoice { kAny, kSameReading, kFixed };

struct Kind {
  std::string name;
  std::string sizes;  // the parameters beyond seed and layout, with their defaults
  std::string about;
  LayoutChoice layouts;
  Layout fixed = Layout::kCanonical;
  Task (*build)(Parameters&, RandomSource&) = nullptr;
  Shape (*shape)(Parameters&, RandomSource&) = nullptr;  // a family: marks and shuffle= come from the arguments
};

const std::vector<Kind>& Kinds();
const Kind* KindNamed(const std::string& name);

// The feature kinds, in check-tests' order, then long_transient.
const std::vector<Kind>& FeatureKinds();

}  // namespace gen
