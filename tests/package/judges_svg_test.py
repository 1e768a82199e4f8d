#!/usr/bin/env python3
"""judges_svg.py itself: it passes a plain SVG of shapes and text, and finds
each thing a judge's cleaner removes or refuses, in Graphviz's own SVG too
(a DOCTYPE and comments), so that its silence on the packages' pictures
means something.

    judges_svg_test.py
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judges_svg  # noqa: E402

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">'
PLAIN = (HEAD + '<title>t</title><g stroke="#000" stroke-width="3"><circle cx="5" cy="5" r="2" fill="#c0392b"/>'
         '<line x1="0" y1="0" x2="1" y2="1"/></g><text x="1" y="2" text-anchor="middle">1</text></svg>\n')

# (what is wrong, the SVG, words of the problem found)
BAD = [
    ("a DOCTYPE", '<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">\n'
     + PLAIN, "DOCTYPE"),
    ("a comment", HEAD + "<!-- drawn --><g/></svg>", "a comment"),
    ("a processing instruction", HEAD + "<?php echo 1; ?><g/></svg>", "a processing instruction"),
    ("a script", HEAD + "<script>alert(1)</script></svg>", "element {http://www.w3.org/2000/svg}script"),
    ("an event attribute", HEAD.replace("<svg ", '<svg onload="alert(1)" ') + "</svg>", "attribute onload"),
    ("a data attribute", HEAD + '<circle data-vertex="1" r="1"/></svg>', "attribute data-vertex"),
    ("a link out", HEAD.replace("<svg ", '<svg xmlns:xlink="http://www.w3.org/1999/xlink" ')
     + '<a xlink:href="https://example.org/"><g/></a></svg>', "element {http://www.w3.org/2000/svg}a"),
    ("an external image", HEAD.replace("<svg ", '<svg xmlns:xlink="http://www.w3.org/1999/xlink" ')
     + '<image xlink:href="https://example.org/x.png"/></svg>', "attribute {http://www.w3.org/1999/xlink}href"),
    ("a foreign element", HEAD + '<foreignObject><p xmlns="http://www.w3.org/1999/xhtml">x</p></foreignObject></svg>',
     "element {http://www.w3.org/2000/svg}foreignObject"),
    ("a url in a paint", HEAD + '<rect fill="url(https://example.org/#p)"/></svg>', "a reference in fill"),
    ("a style attribute", HEAD + '<rect style="fill:red"/></svg>', "attribute style"),
    ("an HTML root", '<html xmlns="http://www.w3.org/1999/xhtml"><body/></html>', "the root is"),
    ("not well formed", HEAD + "<g></svg>", "not well formed"),
]

failures = []
if judges_svg.problems(PLAIN.encode()):
    failures.append(f"a plain SVG is refused: {judges_svg.problems(PLAIN.encode())}")
for what, svg, words in BAD:
    found = judges_svg.problems(svg.encode())
    if not any(words in problem for problem in found):
        failures.append(f"{what}: found {found}, nothing with {words!r}")

dot = subprocess.run(["dot", "-Tsvg"], input=b"graph g { 1 -- 2 }\n", capture_output=True, check=True).stdout
found = judges_svg.problems(dot)
if not any("DOCTYPE" in problem for problem in found) or "a comment" not in found:
    failures.append(f"Graphviz's SVG passes: {found}")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print("judges_svg test passed: a plain SVG passes, each thing a cleaner removes is found")
