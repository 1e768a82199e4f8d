#!/usr/bin/env bash
# Builds the Debian package from debian/ (dpkg-buildpackage -us -uc -b, which
# runs the test suite unless DEB_BUILD_OPTIONS holds nocheck, as in CI, whose
# test stage has just run it) and checks it: lintian must report no error and
# no warning, and tests/install/check_package.sh installs it into a scratch
# root and runs both programs. The CI package stage.
#   scripts/package.sh [--work-tree] [OUTPUT_DIR]
# builds the last commit (HEAD), or with --work-tree the files of the work
# tree that git does not ignore, changes not yet committed included; with
# OUTPUT_DIR it keeps the .deb files there.
#
# dpkg-buildpackage writes its results into the parent of the source tree and
# its build directory into the tree, so the build runs on a copy in a
# temporary directory, which is removed at the end: nothing is left beside or
# inside the checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
from=HEAD
if [ "${1:-}" = --work-tree ]; then from=work-tree; shift; fi
output=${1:-}

# The test list too: the package build runs the test suite.
bash scripts/install-deps.sh --tests git dpkg-dev debhelper lintian man-db

work=$(mktemp -d "${TMPDIR:-/tmp}/tambril-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tambril-solvers

mkdir "$tree"
if [ "$from" = HEAD ]; then
  git -C "$source" archive --format=tar HEAD | tar -x -C "$tree"
else
  git -C "$source" ls-files -z --cached --others --exclude-standard \
    | (cd "$source" && xargs -0 cp --parents -P -t "$tree" --)
fi

# dpkg-buildpackage checks the build dependencies first; this names what is
# missing in a readable list.
(cd "$tree" && dpkg-checkbuilddeps)

started=$(date +%s)
what="build and test suite"
[[ " ${DEB_BUILD_OPTIONS:-} " != *" nocheck "* ]] || what="build only, DEB_BUILD_OPTIONS=nocheck"
echo "package: dpkg-buildpackage -us -uc -b ($what; log kept on failure)" >&2
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1; then
  tail -n 200 "$work/build.log" >&2
  [ -z "$output" ] || { mkdir -p "$output" && cp "$work/build.log" "$output"/; }
  echo "package: dpkg-buildpackage failed (last 200 lines of its log above)" >&2
  exit 1
fi
grep -E '^[0-9]+% tests passed|^Total Test time' "$work/build.log" >&2 || true
echo "package: built in $(($(date +%s) - started)) s" >&2

deb=$(ls "$work"/tambril-solvers_*.deb)
dbgsym=$(ls "$work"/tambril-solvers-dbgsym_*.*deb)
if [ -n "$output" ]; then
  mkdir -p "$output"
  cp "$deb" "$dbgsym" "$work/build.log" "$output"/
  echo "package: $(basename "$deb"), $(basename "$dbgsym") and build.log in $output" >&2
fi

# Default output (errors and warnings) must be empty; the informational tags
# are shown for the record.
lintian --display-info --pedantic "$deb" "$dbgsym" | sed 's/^/lintian: /' >&2
findings=$(lintian "$deb" "$dbgsym")
if [ -n "$findings" ]; then
  printf '%s\n' "$findings" >&2
  echo "package: lintian reports errors or warnings" >&2
  exit 1
fi

bash tests/install/check_package.sh "$deb" "$dbgsym" "$source"
