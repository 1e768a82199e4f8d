#!/usr/bin/env python3
"""Whether an SVG file is one a judge's page shows whole: well formed XML
whose every element and attribute is on the allowlist that DOMjudge's SVG
cleaner (svg-sanitizer) keeps, and nothing it removes or refuses: no
DOCTYPE or entity, no comment or processing instruction, no script or
event attribute, no data- attribute, no element outside the SVG namespace,
no reference that leaves the file. Stricter than the cleaner where that
costs nothing: no style attribute (it may hold url(...)), no href at all.

    judges_svg.py FILE...     exit 1, naming each problem, when one is found
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

SVG = "http://www.w3.org/2000/svg"

# The cleaner's SVG elements (compared without letter case, as it does).
ELEMENTS = {
    "svg", "altglyph", "altglyphdef", "altglyphitem", "animatecolor", "animatemotion", "animatetransform",
    "circle", "clippath", "defs", "desc", "ellipse", "filter", "font", "g", "glyph", "glyphref", "hkern",
    "image", "line", "lineargradient", "marker", "mask", "metadata", "mpath", "path", "pattern", "polygon",
    "polyline", "radialgradient", "rect", "stop", "switch", "symbol", "text", "textpath", "title", "tref",
    "tspan", "view", "vkern", "use",
    "feblend", "fecolormatrix", "fecomponenttransfer", "fecomposite", "feconvolvematrix", "fediffuselighting",
    "fedisplacementmap", "feflood", "fefunca", "fefuncb", "fefuncg", "fefuncr", "fegaussianblur", "femerge",
    "femergenode", "femorphology", "feoffset", "fespecularlighting", "fetile", "feturbulence",
}
# Its SVG attributes and the general ones that apply to SVG, without letter case.
ATTRIBUTES = {
    "class", "id", "width", "height", "xmlns", "lang",
    "accent-height", "accumulate", "alignment-baseline", "ascent", "azimuth", "baseline-shift", "bias", "clip",
    "clip-path", "clip-rule", "color", "color-interpolation", "color-interpolation-filters", "color-profile",
    "color-rendering", "cx", "cy", "d", "dy", "direction", "display", "divisor", "dur", "elevation", "end",
    "fill", "fill-opacity", "fill-rule", "filter", "flood-color", "flood-opacity", "font-family", "font-size",
    "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-weight", "image-rendering", "in",
    "in2", "k1", "k2", "k3", "k4", "kerning", "letter-spacing", "lighting-color", "local", "marker-end",
    "marker-mid", "marker-start", "max", "mask", "mode", "min", "offset", "operator", "opacity", "order",
    "overflow", "paint-order", "path", "points", "r", "rx", "ry", "radius", "restart", "scale", "seed",
    "shape-rendering", "stop-color", "stop-opacity", "stroke-dasharray", "stroke-dashoffset", "stroke-linecap",
    "stroke-linejoin", "stroke-miterlimit", "stroke-opacity", "stroke", "stroke-width", "transform",
    "text-anchor", "text-decoration", "text-rendering", "u1", "u2", "viewbox", "visibility", "word-spacing",
    "wrap", "writing-mode", "x", "x1", "x2", "y", "y1", "y2", "z", "xml:space",
    "clippathunits", "gradienttransform", "gradientunits", "markerheight", "markerunits", "markerwidth",
    "maskcontentunits", "maskunits", "pathlength", "patterncontentunits", "patterntransform", "patternunits",
    "preserveaspectratio", "refx", "refy", "spreadmethod", "startoffset", "stddeviation", "textlength",
}
XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace"


def local(name):
    """An element's or attribute's name without its namespace, and the namespace."""
    if name.startswith("{"):
        namespace, _, rest = name[1:].partition("}")
        return rest, namespace
    return name, None


def problems(data):
    """What a judge's cleaner would remove or refuse in the SVG bytes (none: [])."""
    found = []
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return ["not UTF-8"]
    if re.search(r"<!DOCTYPE|<!ENTITY", text, re.IGNORECASE):
        found.append("a DOCTYPE or entity declaration")
    builder = ElementTree.TreeBuilder(insert_comments=True, insert_pis=True)
    parser = ElementTree.XMLParser(target=builder)
    try:
        parser.feed(text)
        root = parser.close()
    except ElementTree.ParseError as error:
        return found + [f"not well formed: {error}"]
    if local(root.tag) != ("svg", SVG):
        found.append(f"the root is {root.tag}, not <svg> in the SVG namespace")
    for element in root.iter():
        if element.tag is ElementTree.Comment:
            found.append("a comment")
            continue
        if element.tag is ElementTree.ProcessingInstruction:
            found.append("a processing instruction")
            continue
        name, namespace = local(element.tag)
        if namespace != SVG or name.lower() not in ELEMENTS:
            found.append(f"element {element.tag}")
        for attribute, value in element.attrib.items():
            attribute_name, attribute_namespace = local(attribute)
            shown = attribute_name if attribute_namespace != XML_NAMESPACE else f"xml:{attribute_name}"
            if attribute_namespace not in (None, XML_NAMESPACE) or shown.lower() not in ATTRIBUTES:
                found.append(f"attribute {attribute} of <{name}>")
            elif re.search(r"url\s*\(|javascript:|data:|https?:|//", value, re.IGNORECASE) and \
                    attribute_name != "xmlns":
                found.append(f"a reference in {attribute}={value!r} of <{name}>")
    return found


def main(paths):
    bad = False
    for path in paths:
        with open(path, "rb") as file:
            for problem in problems(file.read()):
                print(f"{path}: {problem}", file=sys.stderr)
                bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
