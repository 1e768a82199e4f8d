#!/usr/bin/env bash
# The Windows stage: builds solution.exe and tambril.exe as 32-bit and 64-bit
# Windows console programs with mingw-w64, checks that they import no DLL but
# the system's, and runs the end-to-end tests against the 64-bit programs
# under Wine. The 32-bit programs are only built: the kernels of these Linux
# machines run no 32-bit code, so Wine cannot start them here.
#
# Installs what is missing (the cross compilers, wine64 and its preloader),
# keeps Wine's state in a temporary prefix with one persistent wineserver for
# the whole run, and stops the server and removes the prefix on the way out.
# Prints how long the main steps took, and the whole stage with the install
# and without it.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
installed=$started
jobs=$(nproc)

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
wine_dir=
server_dir=
finish() {
  # server_dir is set only once WINEPREFIX names this run's own prefix, so no
  # other prefix's server is ever stopped here.
  if [ -n "$server_dir" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  [ -z "$wine_dir" ] || rm -rf "$wine_dir"
  # The server's socket directory outlives the server: /tmp/wine-*/server-DEV-INODE
  # of the prefix.
  if [ -n "$server_dir" ]; then
    for dir in /tmp/wine-*/; do
      [ -e "$dir$server_dir" ] || continue
      rm -rf "${dir:?}$server_dir"
      rmdir "$dir" 2>/dev/null || true
    done
  fi
  local now
  now=$(date +%s)
  echo "windows: stage took $((now - started)) s, $((now - installed)) s without installing packages" >&2
}
trap finish EXIT

# wine64-preloader reserves the address ranges that Windows programs need
# before anything else is loaded; without it, an address that the kernel chose
# at random now and then collides with them, and wine fails to start the
# program ("failed to map the shared user data").
bash scripts/install-deps.sh g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 wine64 wine64-preloader
installed=$(date +%s)
echo "windows: packages ready in $((installed - started)) s" >&2

for target in x86_64:win64 i686:win32; do
  arch=${target%%:*}
  build=build-${target##*:}
  # With testing on, a cross build makes file_holder too, the helper that the
  # end-to-end tests start beside the programs.
  cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target solution tambril file_holder -j "$jobs" >/dev/null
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

wine_dir=$(mktemp -d "${TMPDIR:-/tmp}/wine.XXXXXX")
# No debug channels, and no offer to install Mono or Gecko: nothing here needs them.
export WINEPREFIX=$wine_dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# One server for every run: a program then starts in about 0.1 s instead of
# the seconds a fresh server with its services takes.
mkdir "$WINEPREFIX"
server_dir=$(printf 'server-%s-%x' "$(stat -c %D "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
"$wineserver" -p
booted=$(date +%s)
# Into a file: the services that wineboot starts keep its output open for as
# long as the server lives, so a pipe would never see its end.
if ! "$wine" wineboot --init >"$wine_dir/wineboot.log" 2>&1; then
  cat "$wine_dir/wineboot.log" >&2
  echo "windows: wineboot failed" >&2
  exit 1
fi
echo "windows: wine prefix ready in $(($(date +%s) - booted)) s" >&2

# The test binaries are native; only the programs under test are the .exe
# files, each started through wine. Such a build has only the end-to-end
# tests: the unit, install and tool tests are the native stage's.
cmake -S . -B build-wine -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=OFF \
  -DTEST_PROGRAM_LAUNCHER="$wine" \
  -DTEST_SOLUTION_PROGRAM="$PWD/build-win64/solution/solution.exe" \
  -DTEST_TAMBRIL_PROGRAM="$PWD/build-win64/tambril/tambril.exe" \
  -DTEST_FILE_HOLDER_PROGRAM="$PWD/build-win64/tests/file_holder.exe" >/dev/null
cmake --build build-wine --target solution_tests tambril_tests -j "$jobs" >/dev/null
tested=$(date +%s)
# Wine itself now and then fails to start or end a process here ("failed to
# map the shared user data", an ld.so inconsistency at exit); a test is tried
# again up to twice, which a fault of the programs, failing every time, never passes.
ctest --test-dir build-wine --output-on-failure --no-tests=error -j "$jobs" --timeout 600 --repeat until-pass:3
echo "windows: end-to-end tests under wine took $(($(date +%s) - tested)) s" >&2
