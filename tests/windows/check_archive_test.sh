#!/usr/bin/env bash
# Shows that tests/windows/check_archive.sh tells a broken archive from a good
# one:
#   tests/windows/check_archive_test.sh ZIP LOADER LINUX_BUILD
# ZIP, LOADER and LINUX_BUILD as for check_archive.sh (a booted WINEPREFIX included). The
# good archive must pass; then each breakage below is applied to a copy of
# its contents, zipped again in the same order under the same name, and
# check_archive.sh must fail it with status 1 and the expected reason.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 3 ]; then
  echo "usage: tests/windows/check_archive_test.sh ZIP LOADER LINUX_BUILD" >&2
  exit 2
fi
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") loader=$2 linux_build=$(cd "$3" && pwd)
name=$(basename "$zip" .zip)
work=$(mktemp -d "${TMPDIR:-/tmp}/check-archive-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

bash "$here/check_archive.sh" "$zip" "$loader" "$linux_build" 2>"$work/good.log" || {
  cat "$work/good.log" >&2
  echo "check_archive_test: the good archive $zip fails" >&2
  exit 1
}
entries=(README.txt LICENSE.txt solution.exe solution.txt tambril.exe tambril.txt
  tambril-explain.exe tambril-explain.txt tambril-gen.exe tambril-gen.txt)

failures=0
checked=0
# refused WHAT REASON COMMANDS: applies COMMANDS in a copy of the unpacked
# folder, zips it again and expects check_archive.sh to fail it with REASON.
refused() {
  local what=$1 reason=$2 commands=$3 dir=$work/case status=0 file verdict
  local members=("$name/")
  rm -rf "$dir" && mkdir -p "$dir/broken"
  unzip -q "$zip" -d "$dir"
  (cd "$dir/$name" && eval "$commands")
  for file in "${entries[@]}" notes.txt; do
    [ ! -e "$dir/$name/$file" ] || members+=("$name/$file")
  done
  (cd "$dir" && zip -q -X "broken/$name.zip" "${members[@]}")
  bash "$here/check_archive.sh" "$dir/broken/$name.zip" "$loader" "$linux_build" 2>"$dir.log" || status=$?
  checked=$((checked + 1))
  verdict=$(grep -m 1 'FAIL: ' "$dir.log" || true)
  if [ "$status" -eq 1 ] && grep -qF "$reason" "$dir.log"; then
    echo "check_archive_test: $what: refused (${verdict#*FAIL: })" >&2
  else
    echo "check_archive_test: $what: NOT refused as expected (status $status, expected '$reason')" >&2
    cat "$dir.log" >&2
    failures=$((failures + 1))
  fi
}

refused "a manual missing" "differ from the expected" 'rm tambril.txt'
refused "the generator missing" "differ from the expected" 'rm tambril-gen.exe'
refused "a file too many" "differ from the expected" 'echo x >notes.txt'
refused "the programs swapped" "solution.exe under" \
  'mv solution.exe x && mv tambril.exe solution.exe && mv x tambril.exe'
refused "a program cut short" "tambril.exe under" 'truncate -s 20000 tambril.exe'
refused "the explainer in the generator's place" "tambril-gen.exe m_max n=2000 under" 'cp tambril-explain.exe tambril-gen.exe'
refused "the generator in the explainer's place" "tambril-explain.exe tambril.dat under" 'cp tambril-gen.exe tambril-explain.exe'
# The PE header's machine field set to 0x01c4 (ARM Thumb-2).
refused "a program for another machine" "not a win" \
  'printf "\xc4\x01" | dd of=solution.exe bs=1 seek=$(($(od -An -t u4 -j 60 -N 4 solution.exe) + 4)) conv=notrunc status=none'
refused "a readme line with LF alone" "line not ended by CR LF" "sed -i '3s/\r\$//' README.txt"
refused "a manual with overstrike bold" "neither printable ASCII" "printf 'N\\bNAME\\r\\n' >>solution.txt"
refused "the explainer's manual in the generator's place" "not the manual of tambril-gen" 'cp tambril-explain.txt tambril-gen.txt'
refused "a licence that is not the project's" "not the project's LICENSE" "sed -i 's/MIT License/BSD License/' LICENSE.txt"

if [ "$failures" -ne 0 ]; then
  echo "check_archive_test: $failures broken archives not refused" >&2
  exit 1
fi
echo "check_archive_test: $name: passes, and all $checked broken copies are refused" >&2
