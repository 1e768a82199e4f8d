#!/usr/bin/env bash
# Installs the Debian packages that are missing, and does nothing when all
# are present; needs root to install.
#   scripts/install-deps.sh [--tests] [PACKAGE...]
# Always what building and running the programs needs (the build list below);
# with --tests also what only the tests need (the test list), which
# scripts/test.sh asks for; plus any PACKAGE named.
set -euo pipefail

# Building and running the programs.
build_packages=(
  g++
  cmake
  make
)

# Only the tests. One package a line, with what needs it.
test_packages=(
  libgtest-dev        # the GoogleTest suites
  python3             # the tests in Python (the setter tools in tools/ need it to run too)
  time                # tools/check-tests measures the peak memory with it
  bubblewrap          # the sandbox of candidate runs (check-tests, stress) and its test
  chromium            # the HTML pages' tests lay the pages out and draw them...
  tesseract-ocr       # ...and read a few names back from the picture
  fonts-dejavu-core   # the font the page is drawn in
  graphviz            # tambril-explain's drawings of small inputs: neato lays the graph out
  python3-jsonschema  # every --json report the tests make is held to tools/workbench/report/report.schema.json
  texlive-latex-base  # tambril-package --format cms makes the statement's PDF with pdflatex...
  poppler-utils       # ...and pdftotext reads it back
)

packages=("${build_packages[@]}")
if [ "${1:-}" = --tests ]; then
  packages+=("${test_packages[@]}")
  shift
fi
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing Debian packages: ${missing[*]} (run as root, or install them first)" >&2
  exit 1
fi
echo "installing: ${missing[*]}" >&2
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
