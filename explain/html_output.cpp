/*
 * Builds the page as one string: head and title, then the drawing or the reason it is missing,
 * then the text account in a pre block.
 */
#include "html_output.h"

#include "concat.h"
#include "markup.h"
#include "text_output.h"

namespace explain {

std::string ToHtml(const Explanation& e, const Drawing& drawing) {
  const std::string name = EscapeMarkup(e.file);
  std::string page = Cat(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>tambril-explain: ", name,
      "</title>\n<style>\n"
      "body { font-family: \"DejaVu Sans\", sans-serif; font-size: 14px; color: #222222; margin: 16px; }\n"
      "h1 { font-size: 20px; margin: 0 0 12px; }\n"
      "h2 { font-size: 16px; margin: 20px 0 8px; }\n"
      ".drawing { overflow-x: auto; }\n"
      ".no-drawing { color: #7b4f00; }\n"
      "pre { background: #f8f8f8; border: 1px solid #dddddd; padding: 8px; overflow-x: auto; }\n"
      "</style>\n</head>\n<body>\n<h1>", name, "</h1>\n<h2>The marks step by step</h2>\n");
  // An empty svg is the sign that there is no drawing.
  if (drawing.svg.empty()) {
    page += Cat("<p class=\"no-drawing\">", EscapeMarkup(drawing.reason), "</p>\n");
  } else {
    // The svg goes in as markup, since escaping it would show its source; the reason and the
    // account are plain text and are escaped.
    page += Cat("<div class=\"drawing\">\n", drawing.svg, "</div>\n");
  }
  page += Cat("<h2>Why each program answers what it answers</h2>\n<pre>", EscapeMarkup(ToText(e)), "</pre>\n</body>\n</html>\n");
  return page;
}

}  // namespace explain
