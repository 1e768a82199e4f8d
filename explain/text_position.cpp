/*
 * Turns a byte offset into a line number or a quoted excerpt, accepting offsets past the end of
 * the text.
 */
#include "text_position.h"

#include <cstdio>

namespace explain {

int LineOf(std::string_view text, std::size_t at) {
  if (at >= text.size()) at = text.empty() ? 0 : text.size() - 1;
  int line = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::string Excerpt(std::string_view text, std::size_t at) {
  // Counts input bytes, so an escaped byte uses up one, not four.
  constexpr std::size_t kLongest = 24;
  if (at >= text.size()) return "the end of the file";
  std::string shown = "\"";
  std::size_t i = at;
  for (; i < text.size() && i - at < kLongest; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') break;
    if (c < 32 || c >= 127 || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (i < text.size() && i - at == kLongest) shown += "...";
  return shown + "\"";
}

}  // namespace explain
