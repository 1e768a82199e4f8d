#!/usr/bin/env bash
# Checks a Windows release archive made by scripts/windows-archives.sh:
#   tests/windows/check_archive.sh ZIP LOADER LINUX_BUILD
# ZIP is tambril-solvers-VERSION-win32.zip or -win64.zip, LOADER the Wine
# loader of that form: /usr/lib/wine/wine for win32, /usr/lib/wine/wine64 for
# win64. WINEPREFIX must name a prefix that the caller has booted and whose
# wineserver runs (scripts/windows.sh does both); WINEDEBUG defaults to -all.
# LINUX_BUILD is a native build directory of the same sources holding
# explain/tambril-explain and gen/tambril-gen: the Windows forms must write
# what they write.
#
# The archive must hold exactly its folder tambril-solvers-VERSION-winNN/
# with README.txt, LICENSE.txt, then solution, tambril, tambril-explain and
# tambril-gen, each as PROGRAM.exe and its manual PROGRAM.txt, in that order;
# VERSION must be debian/changelog's; the programs must be of the archive's
# form; the text files must be plain ASCII with CR LF line ends. Unpacked into
# a scratch directory, each solver then runs under LOADER in a folder of its
# own that holds example/tambril.dat: solution.exe must write tambril.sol
# holding "3\r\n", tambril.exe TAMBRIL.SOL (or tambril.sol) holding "3", both
# exit 0 and write nothing on standard output or standard error.
# tambril-explain.exe on the example, as text, as JSON and as DOT, must print the
# Linux build's lines with CR LF line ends (the C run-time's text mode);
# tambril-gen.exe must write the Linux build's bytes for each call in
# gen_calls below, the largest inputs among them, and refuse a bad call with
# status 2 and nothing on standard output. Exit status 0 when all holds, 1 on
# the first failure, 2 on bad usage.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

if [ $# -ne 3 ]; then
  echo "usage: tests/windows/check_archive.sh ZIP LOADER LINUX_BUILD" >&2
  exit 2
fi
zip=$1 loader=$2 linux_build=$3
name=$(basename "$zip" .zip)
say() { echo "check_archive: $name: $*" >&2; }
fail() { say "FAIL: $*"; exit 1; }
usage_error() { say "$*"; exit 2; }

[ -f "$zip" ] || usage_error "no such archive: $zip"
[ -x "$loader" ] || usage_error "no Wine loader at $loader"
linux_build=$(cd "$linux_build" 2>/dev/null && pwd) || usage_error "no such build directory: $3"
for linux_program in explain/tambril-explain gen/tambril-gen; do
  [ -x "$linux_build/$linux_program" ] || usage_error "no Linux build of $linux_program in $linux_build"
done
[ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/system.reg" ] ||
  usage_error "WINEPREFIX must name a booted prefix (now '${WINEPREFIX:-}')"
export WINEDEBUG=${WINEDEBUG:--all}
bash "$root/scripts/install-deps.sh" unzip

[[ $name =~ ^tambril-solvers-(.+)-win(32|64)$ ]] ||
  fail "not named tambril-solvers-VERSION-win32.zip or -win64.zip"
version=${BASH_REMATCH[1]} bits=${BASH_REMATCH[2]}
changelog_version=$(sed -n '1{s/^[^ ]* (\(.*\)).*/\1/p;q}' "$root/debian/changelog")
[ "$version" = "$changelog_version" ] ||
  fail "version $version, but debian/changelog's is $changelog_version"

work=$(mktemp -d "${TMPDIR:-/tmp}/check-archive.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Contents, in the archive's fixed order.
programs=(solution tambril tambril-explain tambril-gen)
texts=(README.txt LICENSE.txt "${programs[@]/%/.txt}")
expected=$(for entry in "" README.txt LICENSE.txt; do echo "$name/$entry"; done
  for program in "${programs[@]}"; do echo "$name/$program.exe"; echo "$name/$program.txt"; done)
listing=$(unzip -Z1 "$zip") || fail "unzip cannot list it"
[ "$listing" = "$expected" ] || fail "its entries differ from the expected ones (-) in order or name (+):
$(diff -U0 <(echo "$expected") <(echo "$listing") | grep '^[-+][^-+]' || true)"
unzip -tq "$zip" >"$work/unzip-test.log" 2>&1 || { cat "$work/unzip-test.log" >&2; fail "unzip -t finds damage"; }
unzip -q "$zip" -d "$work/unpacked"
folder=$work/unpacked/$name

# The PE header's machine field: 0x014c for i386, 0x8664 for x86-64.
declare -A machine_of=([32]=014c [64]=8664)
for program in "${programs[@]}"; do
  exe=$folder/$program.exe
  [ "$(head -c 2 "$exe")" = MZ ] || fail "$program.exe is not a Windows program"
  pe=$(od -An -t u4 -j 60 -N 4 "$exe" | tr -d ' ')
  [ "$(od -An -c -j "$pe" -N 4 "$exe" | tr -d ' ')" = 'PE\0\0' ] ||
    fail "$program.exe has no PE header"
  machine=$(od -An -t x2 -j $((pe + 4)) -N 2 "$exe" | tr -d ' ')
  [ "$machine" = "${machine_of[$bits]}" ] ||
    fail "$program.exe is for machine 0x$machine, not a win$bits program (0x${machine_of[$bits]})"
done

# Text a Windows editor shows as it should: printable ASCII lines, each ended
# by CR LF; none of the terminal's escape or backspace sequences.
for text in "${texts[@]}"; do
  file=$folder/$text
  [ -s "$file" ] || fail "$text is empty"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$text does not end with CR LF"
  if LC_ALL=C tr -d '\r\n' <"$file" | LC_ALL=C grep -q '[^ -~]'; then
    fail "$text holds a character that is neither printable ASCII nor a line end"
  fi
  if LC_ALL=C sed 's/\r$//' "$file" | LC_ALL=C grep -q $'\r' ||
     [ "$(LC_ALL=C grep -c $'\r$' "$file")" != "$(wc -l <"$file")" ]; then
    fail "$text has a line not ended by CR LF"
  fi
done
tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - "$root/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
grep -q "^tambril-solvers $version: the $bits-bit Windows" "$folder/README.txt" ||
  fail "README.txt does not start with the version and the form"
! grep -q '@[A-Z]*@' "$folder/README.txt" || fail "README.txt keeps a template placeholder"
for program in "${programs[@]}"; do
  grep -q "^${program^^}(1)" "$folder/$program.txt" || fail "$program.txt is not the manual of $program"
done
say "contents as expected: the folder, ${texts[*]} and the ${#programs[@]} programs for win$bits"

# run_once PROGRAM DIR: runs PROGRAM.exe under the loader in DIR, a fresh
# copy of the example; prints why it failed, if it did.
run_once() {
  local program=$1 dir=$2 status=0 output expected_output answer
  mkdir "$dir"
  cp "$root/example/tambril.dat" "$dir/"
  (cd "$dir" && exec timeout 120 "$loader" "$folder/$program.exe") \
    >"$dir.out" 2>"$dir.err" </dev/null || status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status"; return; }
  [ ! -s "$dir.out" ] || { echo "standard output: $(head -c 200 "$dir.out")"; return; }
  [ ! -s "$dir.err" ] || { echo "standard error: $(head -c 200 "$dir.err")"; return; }
  output=$(cd "$dir" && ls | grep -vx tambril.dat | tr '\n' ' ')
  if [ "$program" = solution ]; then
    expected_output='tambril.sol ' answer='3\r\n'
  else
    expected_output='TAMBRIL.SOL ' answer='3'
    [ "$output" != 'tambril.sol ' ] || expected_output='tambril.sol '
  fi
  [ "$output" = "$expected_output" ] || { echo "wrote '$output' beside tambril.dat"; return; }
  [ "$(od -An -c "$dir/${output% }" | tr -d ' ')" = "$answer" ] ||
    { echo "${output% } holds '$(od -An -c "$dir/${output% }" | tr -s ' ')', not '$answer'"; return; }
}

# Wine itself now and then fails to start or end a process; a run is tried
# up to three times, which a fault of the programs, failing every time,
# never passes.
for program in solution tambril; do
  for attempt in 1 2 3; do
    problem=$(run_once "$program" "$work/run-$program-$attempt")
    [ -n "$problem" ] || break
    say "$program.exe, attempt $attempt: $problem"
    [ "$attempt" -lt 3 ] || fail "$program.exe under $loader: $problem"
  done
  say "$program.exe under $loader: answer 3 written, status 0, nothing on the console"
done

# The setters' tools, on the same calls as their Linux build; the largest
# inputs among the generator's, so that a difference in its random numbers
# or its writing cannot hide in a small file.
gen_calls=(
  "m_max n=2000"
  "random n=2000 m=200000 seed=5"
  "long_transient n=1100 seed=6"
  "error_201_sum"
  "torus rows=5 cols=7 marks=side seed=4 layout=crlf"
  "forest n=40 trees=4 marks=count count=3 layout=two_edges_a_line seed=9"
  "rule_74 seed=2"
  "tambril_wraps seed=8"
)

# tool_once DIR EXPECTED STATUS PROGRAM ARGS...: runs PROGRAM.exe with ARGS
# under the loader in DIR, a fresh copy of the example; its standard output
# must be the file EXPECTED and its status STATUS, with nothing on standard
# error after a run of status 0. Prints why it failed, if it did.
tool_once() {
  local dir=$1 expected=$2 expected_status=$3 program=$4 status=0
  shift 4
  mkdir "$dir"
  cp "$root/example/tambril.dat" "$dir/"
  (cd "$dir" && exec timeout 120 "$loader" "$folder/$program.exe" "$@") \
    >"$dir.out" 2>"$dir.err" </dev/null || status=$?
  [ "$status" -eq "$expected_status" ] || { echo "exit status $status, not $expected_status"; return; }
  [ "$status" -ne 0 ] || [ ! -s "$dir.err" ] || { echo "standard error: $(head -c 200 "$dir.err")"; return; }
  cmp -s "$dir.out" "$expected" ||
    echo "standard output differs from the Linux build's: $(cmp "$dir.out" "$expected" 2>&1 | head -c 200)"
}

# tool_check WHAT EXPECTED STATUS PROGRAM ARGS...: tool_once, tried up to
# three times as above.
tool_check() {
  local what=$1 attempt problem
  for attempt in 1 2 3; do
    problem=$(tool_once "$work/$what-$attempt" "${@:2}")
    [ -n "$problem" ] || break
    say "$4.exe ${*:5}, attempt $attempt: $problem"
    [ "$attempt" -lt 3 ] || fail "$4.exe ${*:5} under $loader: $problem"
  done
}

(cd "$root/example" && "$linux_build/explain/tambril-explain" tambril.dat) | sed 's/$/\r/' >"$work/explain.text"
(cd "$root/example" && "$linux_build/explain/tambril-explain" --json tambril.dat) | sed 's/$/\r/' >"$work/explain.json"
tool_check explain-text "$work/explain.text" 0 tambril-explain tambril.dat
tool_check explain-json "$work/explain.json" 0 tambril-explain --json tambril.dat
# The graph in DOT is text only: the same on Windows, where no Graphviz is started.
(cd "$root/example" && "$linux_build/explain/tambril-explain" --dot - --step 3 tambril.dat) | sed 's/$/\r/' >"$work/explain.dot"
tool_check explain-dot "$work/explain.dot" 0 tambril-explain --dot - --step 3 tambril.dat
say "tambril-explain.exe under $loader: the Linux build's text, JSON and DOT on the example, in CR LF lines"

count=0
for call in "${gen_calls[@]}"; do
  count=$((count + 1))
  read -ra arguments <<<"$call"
  "$linux_build/gen/tambril-gen" "${arguments[@]}" >"$work/gen-$count.expected"
  tool_check "gen-$count" "$work/gen-$count.expected" 0 tambril-gen "${arguments[@]}"
done
: >"$work/nothing"
tool_check gen-refused "$work/nothing" 2 tambril-gen n_max n=2001
say "tambril-gen.exe under $loader: the Linux build's bytes for all ${#gen_calls[@]} calls" \
  "(the largest $(wc -c <"$work/gen-1.expected") bytes), and a bad call refused with status 2"
say "passed"
