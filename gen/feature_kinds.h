// The kinds named by the coverage features' ids: valid ones, invalid ones
// (each a valid file with the least change that breaks its rule), and
// long_transient.
#pragma once

#include <string>
#include <vector>

#include "parameters.h"
#include "random_source.h"
#include "task.h"

namespace gen {

struct FeatureKind {
  const char* name;
  const char* sizes;
  const char* about;
  Task (*build)(Parameters&, RandomSource&);
};

std::vector<FeatureKind> ValidFeatureKinds();
std::vector<FeatureKind> InvalidFeatureKinds();
FeatureKind LongTransientKind();

}  // namespace gen
