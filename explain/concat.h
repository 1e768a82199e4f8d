// Text put together from pieces: strings and numbers, appended in order.
// (Appending, rather than chains of operator+ on temporaries, also keeps
// g++ 12's -Wrestrict false alarm on "literal" + std::string away.)
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace explain {

inline void AppendPiece(std::string& text, std::string_view piece) { text += piece; }

template <std::integral Number>
void AppendPiece(std::string& text, Number value) {
  text += std::to_string(value);
}

template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
  std::string text;
  (AppendPiece(text, pieces), ...);
  return text;
}

}  // namespace explain
