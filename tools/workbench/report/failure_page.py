"""The page that stress writes beside a shrunk failing input: the input, the
right answer and the candidate's verdict, the input drawn step by step (the
explainer's drawing), and tambril-explain's account of the right answer.
Self-contained: the drawing is inline SVG, nothing is loaded from elsewhere,
and every text from the input, the program or the runs is escaped."""

from html import escape

STYLE = """
body { font-family: "DejaVu Sans", sans-serif; font-size: 14px; color: #222222; margin: 16px; }
h1 { font-size: 20px; margin: 0 0 12px; }
h2 { font-size: 16px; margin: 20px 0 8px; }
.verdict { font-size: 15px; }
.verdict .wrong { color: #c8102e; font-weight: bold; }
.drawing { overflow-x: auto; }
.no-drawing { color: #7b4f00; }
pre { background: #f8f8f8; border: 1px solid #dddddd; padding: 8px; overflow-x: auto; }
"""


def render(shrunk_path, shrunk_text, expected, candidate, verdict, svg, no_svg_reason, account):
    """The whole page. svg is the explainer's drawing (or its line saying why
    there is none); when the explainer drew nothing at all, no_svg_reason
    says why. account is its text, or a line saying why there is none."""
    drawing = (f'<div class="drawing">\n{svg}</div>' if svg is not None
               else f'<p class="no-drawing">{escape(no_svg_reason)}</p>')
    return "".join([
        '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n',
        f"<title>stress: {escape(candidate)} fails on {escape(shrunk_path)}</title>\n",
        f"<style>{STYLE}</style>\n</head>\n<body>\n",
        f"<h1>{escape(candidate)} fails on {escape(shrunk_path)}</h1>\n",
        f'<p class="verdict">solution answers {escape(str(expected))}; {escape(candidate)}: '
        f'<span class="wrong">{escape(verdict)}</span></p>\n',
        f"<h2>The input</h2>\n<pre>{escape(shrunk_text)}</pre>\n",
        f"<h2>The marks step by step</h2>\n{drawing}\n",
        f"<h2>Why the right answer is {escape(str(expected))}: tambril-explain's account</h2>\n",
        f"<pre>{escape(account)}</pre>\n</body>\n</html>\n",
    ])
