#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# on the bundled example. (The Debian package has its own check,
# check_package.sh, run by scripts/package.sh.)
#   install_and_run.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/solution bin/tambril bin/tambril-explain bin/tambril-check-tests bin/tambril-stress bin/tambril-gen \
    bin/tambril-make-set bin/tambril-package libexec/tambril-solvers/random_task \
    libexec/tambril-solvers/input_validator libexec/tambril-solvers/sandbox_run share/tambril-solvers/plan/tambril.plan \
    share/tambril-solvers/example/tambril.dat share/tambril-solvers/workbench/package/validator.cpp \
    share/tambril-solvers/workbench/report/report.schema.json \
    share/man/man1/solution.1 share/man/man1/tambril.1 share/man/man1/tambril-explain.1 \
    share/man/man1/tambril-check-tests.1 share/man/man1/tambril-stress.1 share/man/man1/tambril-gen.1 \
    share/man/man1/tambril-make-set.1 share/man/man1/tambril-package.1 share/doc/tambril-solvers/running.md \
    share/doc/tambril-solvers/setting-tests.md share/doc/tambril-solvers/windows.md \
    share/doc/tambril-solvers/developing.md; do
  [ -f "$work/prefix/$file" ] || fail "$file was not installed"
done

mkdir "$work/s" "$work/t"
cp "$source/example/tambril.dat" "$work/s/"
cp "$source/example/tambril.dat" "$work/t/"
(cd "$work/s" && "$work/prefix/bin/solution" </dev/null) || fail "installed solution exited $?"
(cd "$work/t" && "$work/prefix/bin/tambril" </dev/null) || fail "installed tambril exited $?"
[ "$(od -An -c "$work/s/tambril.sol" | tr -s ' ')" = " 3 \r \n" ] || fail "solution wrote $(od -An -c "$work/s/tambril.sol")"
[ "$(cat "$work/t/TAMBRIL.SOL")" = "3" ] || fail "tambril wrote $(cat "$work/t/TAMBRIL.SOL")"
explained=$("$work/prefix/bin/tambril-explain" "$source/example/tambril.dat") || fail "installed tambril-explain exited $?"
grep -qx "  both answer 3" <<<"$explained" || fail "tambril-explain said: $explained"
# The generator's file, read by the installed solution.
mkdir "$work/g"
"$work/prefix/bin/tambril-gen" path n=3 marks=end shuffle=no > "$work/g/tambril.dat" || fail "installed tambril-gen exited $?"
[ "$(cat "$work/g/tambril.dat")" = "$(printf '3\n1 0 0\n2\n1 2\n2 3')" ] || fail "tambril-gen wrote $(od -An -c "$work/g/tambril.dat")"
(cd "$work/g" && "$work/prefix/bin/solution" </dev/null) || fail "solution exited $? on tambril-gen's file"
[ "$(od -An -c "$work/g/tambril.sol" | tr -s ' ')" = " 2 \r \n" ] || fail "solution wrote $(od -An -c "$work/g/tambril.sol") on tambril-gen's file"

# The setters' tools, run from a folder outside the checkout and the build:
# they find the installed programs by themselves.
bash "$source/tests/install/run_installed_tools.sh" "$work/prefix/bin" "$source"
# The guides beside them, where the manual pages say they are.
bash "$source/tests/install/check_installed_guides.sh" "$work/prefix" "$source"

echo "installed: both programs answer 3 on the example, tambril-explain says why, tambril-gen writes a file, the setters' tools run, the guides are where the manual pages say"
