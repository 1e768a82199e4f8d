#!/usr/bin/env bash
# The Windows stage: builds solution.exe and tambril.exe as 32-bit and 64-bit
# Windows console programs with mingw-w64, checks that they import no DLL but
# the system's, and runs the end-to-end tests against the 64-bit programs
# under Wine. The 32-bit programs are only built: the kernels of these Linux
# machines run no 32-bit code, so Wine cannot start them here.
#
# Installs what is missing (the cross compilers and wine64), keeps Wine's
# state in a temporary prefix with one persistent wineserver for the whole
# run, and stops the server and removes the prefix on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
jobs=$(nproc)

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
WINEPREFIX=
finish() {
  if [ -n "$WINEPREFIX" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  echo "windows: stage took $(($(date +%s) - started)) s" >&2
}
trap finish EXIT

bash scripts/install-deps.sh g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 wine64

for target in x86_64:win64 i686:win32; do
  arch=${target%%:*}
  build=build-${target##*:}
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target solution tambril -j "$jobs" >/dev/null
  for program in solution tambril; do
    exe=$build/$program/$program.exe
    # Only Windows' own DLLs: the kernel and the system C run-time.
    imports=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort | tr '\n' ' ')
    if [ "$imports" != "KERNEL32.dll msvcrt.dll " ]; then
      echo "windows: $exe imports $imports(only KERNEL32.dll and msvcrt.dll are allowed)" >&2
      exit 1
    fi
    echo "windows: $exe, $(stat -c %s "$exe") bytes, imports $imports" >&2
  done
done

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/wine-prefix.XXXXXX")
# No debug channels, and no offer to install Mono or Gecko: nothing here needs them.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# One server for every run: a program then starts in about 0.1 s instead of
# the seconds a fresh server with its services takes.
"$wineserver" -p
booted=$(date +%s)
if ! boot_log=$("$wine" wineboot --init 2>&1); then
  echo "$boot_log" >&2
  echo "windows: wineboot failed" >&2
  exit 1
fi
echo "windows: wine prefix ready in $(($(date +%s) - booted)) s" >&2

# The test binaries are native; only the programs under test are the .exe
# files, each started through wine.
cmake -S . -B build-wine -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=OFF \
  -DTEST_PROGRAM_LAUNCHER="$wine" \
  -DTEST_SOLUTION_PROGRAM="$PWD/build-win64/solution/solution.exe" \
  -DTEST_TAMBRIL_PROGRAM="$PWD/build-win64/tambril/tambril.exe" >/dev/null
cmake --build build-wine -j "$jobs" >/dev/null
ctest --test-dir build-wine --output-on-failure --no-tests=error -j "$jobs" --timeout 300
