#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# plus any named on the command line. Does nothing when all are present;
# needs root to install.
set -euo pipefail

# python3 and time: tools/check-tests (time measures the peak memory) and its test.
# chromium, tesseract-ocr and fonts-dejavu-core: the test of its HTML page draws
# the page and reads the picture back.
packages=(g++ cmake make libgtest-dev python3 time chromium tesseract-ocr fonts-dejavu-core "$@")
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
