"""A page as the browser lays it out: headless Chromium loads a copy of an
HTML file with a short script appended, which writes each chosen element's
box, its text as shown and its computed colours into the page as JSON, and
--dump-dom hands the page back.

Boxes are (left, top, right, bottom) in CSS pixels from the page's top left
corner; in a window of the same size, at a device scale factor of 1, they
are where page_screenshot.screenshot() shows the elements. The copy is the
test's alone: the page itself runs no script.
"""

import html
import json
import os
import re

import page_screenshot

# Runs once the page is parsed, so every element is laid out; the JSON goes
# into the page only after everything is measured, so it moves nothing.
PROBE = """<script>
(function (selectors) {
  var dx = window.scrollX, dy = window.scrollY, found = {};
  function box(rect) { return [rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy]; }
  function entry(element) {
    var style = getComputedStyle(element), html = element instanceof HTMLElement, item = {
      box: box(element.getBoundingClientRect()),
      text: html ? element.innerText : element.textContent,
      classes: (element.getAttribute("class") || "").split(/\\s+/).filter(Boolean),
      style: {background: style.backgroundColor, colour: style.color, fill: style.fill, stroke: style.stroke,
              border_left: style.borderLeftColor, border_bottom: style.borderBottomColor, shadow: style.boxShadow},
      clipped: html && (element.scrollWidth > element.clientWidth || element.scrollHeight > element.clientHeight)
    };
    if (element.points && element.getScreenCTM) {
      var matrix = element.getScreenCTM();
      item.points = Array.prototype.map.call(element.points, function (point) {
        var seen = point.matrixTransform(matrix);
        return [seen.x + dx, seen.y + dy];
      });
    }
    return item;
  }
  for (var name in selectors) {
    found[name] = Array.prototype.map.call(document.querySelectorAll(selectors[name]), entry);
  }
  var result = {parts: found, page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight]};
  var out = document.createElement("pre");
  out.id = "page-layout-result";
  out.textContent = JSON.stringify(result);
  document.body.appendChild(out);
})(%s);
</script>"""
RESULT = re.compile(r'<pre id="page-layout-result">(.*?)</pre>', re.S)


def laid_out(html_path, scratch, width, height, selectors):
    """{"parts": {name: [entry, ...]}, "page": [width, height]} for the page
    in a window of width x height: for each name of selectors (name: CSS
    selector) every matching element in document order, each entry a dict of
    box, text (as laid out: innerText, or an SVG element's text), classes,
    style (computed colours: background, colour, fill, stroke, border_left,
    border_bottom, shadow), clipped (an HTML element whose content overflows
    its box) and, for an SVG polyline, its points on the page."""
    with open(html_path, encoding="utf-8") as file:
        page = file.read()
    script = PROBE % json.dumps(selectors).replace("</", "<\\/")
    copy = os.path.join(scratch, "laid-out-" + os.path.basename(html_path))
    with open(copy, "w", encoding="utf-8") as file:
        file.write(page.replace("</body>", script + "</body>", 1) if "</body>" in page else page + script)
    result = page_screenshot.browse(copy, scratch, width, height, "--dump-dom")
    found = RESULT.search(result.stdout.decode("utf-8", errors="replace"))
    if not found:
        raise AssertionError(f"chromium gave no layout (status {result.returncode}): "
                             + result.stderr.decode(errors="replace")[-2000:])
    return json.loads(html.unescape(found.group(1)))


def rgb(colour):
    """A colour written #rrggbb as getComputedStyle gives it: rgb(r, g, b)."""
    red, green, blue = bytes.fromhex(colour.lstrip("#"))
    return f"rgb({red}, {green}, {blue})"
