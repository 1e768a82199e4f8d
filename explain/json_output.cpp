/*
 * Writes the explanation as JSON text through a small appender that tracks whether the next item
 * needs a comma. ToJson creates one appender and passes it by reference to four writers in turn,
 * each adding one value after the top-level key just written, so the order of calls is the order
 * of the output. Nesting is not tracked, so the writers must pair each Begin with its End
 * themselves.
 */
#include "json_output.h"

#include <cstdio>
#include <string_view>

#include "concat.h"

namespace explain {
namespace {

// Appends JSON values and keys, with the commas between them.
class Json {
 public:
  // A key at the top level stands on a line of its own.
  Json& TopKey(const char* key) {
    // Writes its own separator instead of calling Separate, so that a line break follows the
    // comma.
    out_ += first_ ? "\n  " : ",\n  ";
    first_ = false;
    Quote(key);
    out_ += ": ";
    first_ = true;
    return *this;
  }
  Json& Key(const char* key) {
    Separate();
    Quote(key);
    out_ += ": ";
    // Set again so that the value after the colon gets no comma:
    // Key("size").Int(3).Key("marked").Int(1) gives "size": 3, "marked": 1.
    first_ = true;
    return *this;
  }
  Json& Begin(char brace) {
    Separate();
    out_ += brace;
    first_ = true;
    return *this;
  }
  Json& End(char brace) {
    out_ += brace;
    // The closed object or array is now an item of its parent, so whatever follows it gets a
    // comma, even if it was empty.
    first_ = false;
    return *this;
  }
  Json& String(std::string_view text) {
    Separate();
    Quote(text);
    return *this;
  }
  template <std::integral Number>
  Json& Int(Number value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
  }
  Json& Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
  }
  Json& Null() {
    Separate();
    out_ += "null";
    return *this;
  }
  std::string Finish() {
    out_ += "\n}\n";
    // Moves the text out, so the appender is spent after this call.
    return std::move(out_);
  }

 private:
  void Separate() {
    if (!first_) out_ += ", ";
    first_ = false;
  }
  // Control characters escaped; bytes above 127 pass as they are (UTF-8 names).
  void Quote(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      // Where char is signed, a byte above 127 is negative and would pass the test for codes below
      // 32; the cast prevents that.
      const unsigned char code = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (code < 32 || code == 127) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", code);
        out_ += escape;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string out_ = "{";
  bool first_ = true;
};

// Exactly one of "answer" and "rule" is null, depending on the verdict.
void WriteSolution(const Explanation& e, Json& json) {
  const StrictVerdict& verdict = e.solution;
  json.Begin('{').Key("verdict").String(verdict.accepted ? "answer" : "rejected");
  json.Key("answer");
  verdict.accepted ? json.Int(e.components.answer) : json.Null();
  json.Key("rule");
  if (verdict.accepted) {
    json.Null();
  } else {
    json.Begin('{').Key("line").Int(verdict.rule_line).Key("expression").String(verdict.expression);
    json.Key("input_line").Int(verdict.input_line).Key("detail").String(verdict.detail).End('}');
  }
  json.End('}');
}

void WriteTambril(const Explanation& e, Json& json) {
  const LenientLoad& load = e.tambril_load;
  const TambrilLoop& loop = e.tambril;
  const bool answers = e.tambril_answers();
  // The loop ran yet gave no answer: the error then belongs to the sum, and step and detail are
  // taken from the loop.
  const bool in_sum = e.tambril_loop_ran() && !answers;
  const unsigned error = e.tambril_error();
  json.Begin('{').Key("verdict").String(answers ? "answer" : "error");
  json.Key("answer");
  answers ? json.Int(loop.answer) : json.Null();
  json.Key("error");
  error != 0 ? json.Int(error) : json.Null();
  json.Key("cause");
  if (error == kMalformedNumber) {
    json.String("malformed number");
  } else if (error == kOutOfRange) {
    json.String("out of range");
  } else {
    json.Null();
  }
  json.Key("in_sum").Bool(in_sum);
  json.Key("input_line");
  // A load error is located by its input line, an error in the sum by its step.
  load.error != 0 ? json.Int(load.input_line) : json.Null();
  json.Key("step");
  in_sum ? json.Int(loop.overflow_step) : json.Null();
  json.Key("detail");
  if (load.error != 0) {
    json.String(load.detail);
  } else if (in_sum) {
    json.String(Cat("the total of marks after step ", loop.overflow_step, " is ", loop.overflow_total, ", above 65535"));
  } else {
    json.Null();
  }
  json.Key("loop");
  if (e.tambril_loop_ran()) {
    json.Begin('{').Key("steps").Int(loop.steps).Key("ends").String(LoopEndName(loop.end)).Key("wraps").Bool(loop.wraps);
    json.Key("total_passes_65535_at");
    // An overflow step of 0 stands for no such step and becomes null.
    loop.overflow_step != 0 ? json.Int(loop.overflow_step) : json.Null();
    json.End('}');
  } else {
    json.Null();
  }
  json.End('}');
}

void WriteGraph(const Explanation& e, Json& json) {
  if (!e.both_answer()) {
    json.Null();
    return;
  }
  const ComponentSummary& summary = e.components;
  json.Begin('{').Key("vertices").Int(e.solution.graph.n).Key("edges").Int(e.solution.graph.edges.size());
  json.Key("marked").Int(summary.marked).Key("same_reading").Bool(e.same_reading);
  json.Key("isolated").Int(summary.isolated).Key("isolated_marked").Int(summary.isolated_marked);
  json.Key("components").Begin('[');
  for (const Component& component : summary.components) {
    // Components of a single vertex are not listed, so the array is empty for a graph without
    // edges.
    if (component.size <= 1) continue;
    json.Begin('{').Key("smallest").Int(component.smallest).Key("size").Int(component.size);
    json.Key("two_coloured").Bool(component.two_coloured).Key("classes").Begin('[');
    // Both classes are written even when two_coloured is false, so each listed component has two
    // entries.
    for (int c = 0; c < 2; ++c) {
      json.Begin('{').Key("colour").Int(c).Key("size").Int(component.classes[c].size);
      json.Key("marked").Int(component.classes[c].marked).End('}');
    }
    json.End(']').End('}');
  }
  json.End(']').End('}');
}

void WriteSteps(const Explanation& e, Json& json) {
  // The same condition as in WriteGraph, so "graph" and "steps" are null together.
  if (!e.both_answer()) {
    json.Null();
    return;
  }
  const StepAnalysis& steps = e.steps;
  json.Begin('{').Key("counts").Begin('[');
  for (const std::uint32_t count : steps.counts) json.Int(count);
  json.End(']');
  json.Key("even_settles_at").Int(steps.even_settles_at).Key("odd_settles_at").Int(steps.odd_settles_at);
  json.Key("period").Int(steps.period);
  json.Key("initial").Int(e.components.marked).Key("even").Int(e.components.even).Key("odd").Int(e.components.odd);
  json.Key("winner").String(SourceName(e.winner)).Key("tied").Begin('[');
  for (const Source source : e.tied) json.String(SourceName(source));
  json.End(']').Key("known_difference").Bool(e.known_difference).End('}');
}

}  // namespace

std::string ToJson(const Explanation& e) {
  Json json;
  json.TopKey("file").String(e.file);
  json.TopKey("both_answer").Bool(e.both_answer());
  WriteSolution(e, json.TopKey("solution"));
  WriteTambril(e, json.TopKey("tambril"));
  WriteGraph(e, json.TopKey("graph"));
  WriteSteps(e, json.TopKey("steps"));
  return json.Finish();
}

}  // namespace explain
