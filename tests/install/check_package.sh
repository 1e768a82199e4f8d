#!/usr/bin/env bash
# Checks the built Debian package: its files, stripped programs whose debug
# symbols are in the -dbgsym package, then installs it with dpkg into a
# scratch root, runs the installed programs on the bundled example, reads
# their manual pages there, and removes it again: nothing may be left.
#   check_package.sh DEB DBGSYM_DEB SOURCE_DIR
set -euo pipefail
deb=$1 dbgsym=$2 source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = tambril-solvers ] || fail "package name"
# The setters' tools' modules are checked apart: what they are is the tools' business;
# so are the submissions that tambril-package packs, the project's own.
modules=./usr/share/tambril-solvers/workbench/
submissions=./usr/share/tambril-solvers/submissions/
files=$(dpkg-deb -c "$deb" | awk -v modules="$modules" -v submissions="$submissions" \
  '$1 !~ /^d/ && index($6, modules) != 1 && index($6, submissions) != 1 { print $6 }' | sort)
expected=$(printf '%s\n' ./usr/bin/solution ./usr/bin/tambril ./usr/bin/tambril-explain \
  ./usr/bin/tambril-check-tests ./usr/bin/tambril-stress ./usr/bin/tambril-gen ./usr/bin/tambril-make-set \
  ./usr/share/tambril-solvers/check-tests ./usr/share/tambril-solvers/stress \
  ./usr/share/tambril-solvers/make-set ./usr/share/tambril-solvers/plan/tambril.plan \
  ./usr/bin/tambril-package ./usr/share/tambril-solvers/package ./usr/share/tambril-solvers/example/tambril.dat \
  ./usr/libexec/tambril-solvers/random_task ./usr/libexec/tambril-solvers/input_validator \
  ./usr/libexec/tambril-solvers/sandbox_run ./usr/share/doc/tambril-solvers/changelog.gz ./usr/share/doc/tambril-solvers/copyright \
  ./usr/share/doc/tambril-solvers/running.md ./usr/share/doc/tambril-solvers/setting-tests.md \
  ./usr/share/doc/tambril-solvers/windows.md ./usr/share/doc/tambril-solvers/developing.md \
  ./usr/share/lintian/overrides/tambril-solvers \
  ./usr/share/man/man1/solution.1.gz ./usr/share/man/man1/tambril.1.gz \
  ./usr/share/man/man1/tambril-explain.1.gz ./usr/share/man/man1/tambril-check-tests.1.gz \
  ./usr/share/man/man1/tambril-stress.1.gz ./usr/share/man/man1/tambril-gen.1.gz \
  ./usr/share/man/man1/tambril-make-set.1.gz ./usr/share/man/man1/tambril-package.1.gz | sort)
[ "$files" = "$expected" ] || fail "package files:
$files
expected:
$expected"
module_files=$(dpkg-deb -c "$deb" | awk -v modules="$modules" '$1 !~ /^d/ && index($6, modules) == 1 { print $6 }')
for module in __init__.py judge/candidates.py programs.py installed_layout.json check_tests/cli.py stress/cli.py \
    make_set/cli.py make_set/plan.py package/cli.py package/validator.cpp report/report.schema.json; do
  grep -qx "$modules$module" <<<"$module_files" || fail "$modules$module is not in the package"
done
if grep -v -e '\.py$' -e '^\./usr/share/tambril-solvers/workbench/installed_layout\.json$' \
    -e '^\./usr/share/tambril-solvers/workbench/package/validator\.cpp$' \
    -e '^\./usr/share/tambril-solvers/workbench/report/report\.schema\.json$' <<<"$module_files"; then
  fail "files other than modules in $modules"
fi

shipped=$(cd "$source/tests/submissions" && find . -name '*.cpp' | sed "s|^\./|$submissions|" | sort)
[ "$(dpkg-deb -c "$deb" | awk -v submissions="$submissions" '$1 !~ /^d/ && index($6, submissions) == 1 { print $6 }' | sort)" \
  = "$shipped" ] || fail "the package's submissions are not those of tests/submissions"

# The programs: stripped, their debug symbols in the -dbgsym package under
# their build ids; solution position-independent, tambril at its fixed load
# address (the one lintian override).
dpkg-deb -x "$deb" "$work/unpacked"
dpkg-deb -x "$dbgsym" "$work/debug"
declare -A elf_type=([solution]=DYN [tambril]=EXEC [tambril-explain]=DYN [tambril-gen]=DYN [random_task]=DYN
  [input_validator]=DYN [sandbox_run]=DYN)
for program in solution tambril tambril-explain tambril-gen random_task input_validator sandbox_run; do
  binary=$work/unpacked/usr/bin/$program
  case $program in random_task | input_validator | sandbox_run) binary=$work/unpacked/usr/libexec/tambril-solvers/$program ;; esac
  sections=$(readelf -SW "$binary")
  if grep -qE ' \.(symtab|debug_info) ' <<<"$sections"; then fail "$program is not stripped"; fi
  type=$(readelf -hW "$binary" | awk '$1 == "Type:" { print $2 }')
  [ "$type" = "${elf_type[$program]}" ] || fail "$program is ELF type $type, expected ${elf_type[$program]}"
  id=$(readelf -nW "$binary" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
  [ -n "$id" ] || fail "$program has no build id"
  debug=$work/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [ -f "$debug" ] || fail "no debug symbols for $program (build id $id) in the -dbgsym package"
  # Read whole before grep looks: grep -q stops at the first match, and a
  # long section list would end readelf with SIGPIPE, failing the pipeline.
  debug_sections=$(readelf -SW "$debug" 2>/dev/null)
  grep -qE ' \.debug_info ' <<<"$debug_sections" || fail "$debug holds no debug information"
done

# Install into a scratch root with its own dpkg database.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-not-root "$@"; }
# The run-time libraries (Depends) are the host's, not in the scratch root.
dpkg_root --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' tambril-solvers | grep -q 'install ok installed' \
  || fail "dpkg did not install the package"

mkdir "$work/s" "$work/t"
cp "$source/example/tambril.dat" "$work/s/"
cp "$source/example/tambril.dat" "$work/t/"
(cd "$work/s" && "$root/usr/bin/solution" </dev/null) || fail "installed solution exited $?"
(cd "$work/t" && "$root/usr/bin/tambril" </dev/null) || fail "installed tambril exited $?"
[ "$(od -An -c "$work/s/tambril.sol" | tr -s ' ')" = " 3 \r \n" ] || fail "solution wrote $(od -An -c "$work/s/tambril.sol")"
[ "$(od -An -c "$work/t/TAMBRIL.SOL" | tr -s ' ')" = " 3" ] || fail "tambril wrote $(od -An -c "$work/t/TAMBRIL.SOL")"
explained=$("$root/usr/bin/tambril-explain" "$source/example/tambril.dat") || fail "installed tambril-explain exited $?"
grep -qx "  both answer 3" <<<"$explained" || fail "tambril-explain said: $explained"
mkdir "$work/g"
"$root/usr/bin/tambril-gen" path n=3 marks=end shuffle=no > "$work/g/tambril.dat" || fail "installed tambril-gen exited $?"
(cd "$work/g" && "$root/usr/bin/solution" </dev/null) || fail "solution exited $? on tambril-gen's file"
[ "$(od -An -c "$work/g/tambril.sol" | tr -s ' ')" = " 2 \r \n" ] || fail "solution wrote $(od -An -c "$work/g/tambril.sol") on tambril-gen's file"

bash "$source/tests/install/run_installed_tools.sh" "$root/usr/bin" "$source" >/dev/null
bash "$source/tests/install/check_installed_guides.sh" "$root/usr" "$source" >/dev/null

for page in "solution - validating solver" "tambril - simulating solver" "tambril-explain - explain why" \
    "tambril-gen - generate task input files"; do
  program=${page%% *}
  text=$(MANWIDTH=80 man -M "$root/usr/share/man" "$program" 2>&1) || fail "man $program: $text"
  grep -qF "$page" <<<"$text" || fail "man $program does not show its page: $(head -5 <<<"$text")"
done

dpkg_root -r tambril-solvers >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.log")"
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "left behind after dpkg -r: $left"
ls "$root/var/lib/dpkg/info" | grep -q '^tambril-solvers\.' && fail "dpkg keeps files of the removed package: $(ls "$root/var/lib/dpkg/info")"
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' tambril-solvers 2>/dev/null || true)
case $status in "" | *" not-installed") ;; *) fail "after dpkg -r the package is $status" ;; esac

echo "package installed, both programs answer 3 on the example and tambril-explain says why, tambril-check-tests, tambril-stress and tambril-make-set run, manual pages shown and the guides they name installed, removed without a trace"
