// Text put into HTML or SVG: the characters that would start markup
// escaped, so a file name such as "<b>.dat" shows as written.
#pragma once

#include <string>
#include <string_view>

namespace explain {

inline std::string EscapeMarkup(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace explain
