#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs both installed programs on
# the bundled example, and packs a Debian package whose contents are checked.
#   install_and_run.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/solution bin/tambril share/man/man1/solution.1 share/man/man1/tambril.1; do
  [ -f "$work/prefix/$file" ] || fail "$file was not installed"
done

mkdir "$work/s" "$work/t"
cp "$source/example/tambril.dat" "$work/s/"
cp "$source/example/tambril.dat" "$work/t/"
(cd "$work/s" && "$work/prefix/bin/solution" </dev/null) || fail "installed solution exited $?"
(cd "$work/t" && "$work/prefix/bin/tambril" </dev/null) || fail "installed tambril exited $?"
[ "$(od -An -c "$work/s/tambril.sol" | tr -s ' ')" = " 3 \r \n" ] || fail "solution wrote $(od -An -c "$work/s/tambril.sol")"
[ "$(cat "$work/t/TAMBRIL.SOL")" = "3" ] || fail "tambril wrote $(cat "$work/t/TAMBRIL.SOL")"

if command -v dpkg-deb >/dev/null; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
  deb=$(ls "$work"/package/*.deb)
  contents=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/solution ./usr/bin/tambril ./usr/share/man/man1/solution.1 ./usr/share/man/man1/tambril.1; do
    grep -q " $file\$" <<<"$contents" || fail "$file is not in the package"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = tambril-solvers ] || fail "package name"
fi
echo "installed and packed: both programs answer 3 on the example"
