/*
 * Builds two lists of kinds, the features alone and the families followed by the features, and
 * finds a kind by name in the longer one. A family fills `shape` and a feature fills `build`,
 * which is how a caller tells them apart. Each list is made on first use and kept in a local
 * static, so references and pointers into it stay valid.
 */
#include "kinds.h"

#include "feature_kinds.h"

namespace gen {
namespace {

Kind FromFeature(const FeatureKind& feature, LayoutChoice layouts = LayoutChoice::kSameReading) {
  Kind kind{feature.name, feature.sizes, feature.about, layouts};
  kind.build = feature.build;
  return kind;
}

std::vector<Kind> MakeFeatureKinds() {
  std::vector<Kind> kinds;
  for (const FeatureKind& feature : ValidFeatureKinds()) kinds.push_back(FromFeature(feature));
  for (const FeatureKind& feature : InvalidFeatureKinds()) kinds.push_back(FromFeature(feature));
  for (Kind& kind : kinds) {
    // Fixing the layout means that Generate does not ask for layout= for this kind.
    if (kind.name == "reading_differs") {
      kind.layouts = LayoutChoice::kFixed;
      kind.fixed = Layout::kOneLine;
    }
  }
  kinds.push_back(FromFeature(LongTransientKind()));
  return kinds;
}

std::vector<Kind> MakeKinds() {
  std::vector<Kind> kinds;
  for (const Family& family : Families()) {
    Kind kind{family.name, family.sizes, family.about, LayoutChoice::kAny};
    kind.shape = family.build;
    kinds.push_back(kind);
  }
  for (const Kind& kind : FeatureKinds()) kinds.push_back(kind);
  return kinds;
}

}  // namespace

const std::vector<Kind>& FeatureKinds() {
  static const std::vector<Kind> kinds = MakeFeatureKinds();
  return kinds;
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = MakeKinds();
  return kinds;
}

const Kind* KindNamed(const std::string& name) {
  for (const Kind& kind : Kinds()) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

}  // namespace gen
