#!/usr/bin/env bash
# The Windows stage: builds every target of the project as 32-bit and 64-bit
# Windows console programs with mingw-w64 (presets win32 and win64), checks
# that the four programs of the archives (solution, tambril, tambril-explain,
# tambril-gen) import no DLL but the system's, builds every target of the
# 64-bit form once more in a fresh directory with the plain toolchain-file
# line and checks that every program comes out the same bytes, runs the
# end-to-end tests against both forms under Wine (the 64-bit programs under
# wine64, the 32-bit ones under Debian's 32-bit wine, wine32:i386), then makes
# the release archives of both forms twice, checks that the two makings are
# the same bytes and that their programs run and write what the Linux build
# writes.
#
# One form's second build stands for both: the two forms are made by the
# same CMake files with the same flags (cmake/mingw-w64-common.cmake), by the
# same GCC and binutils release, and differ only in the target triple, so
# whatever could put varying bytes into a program (a time stamp, a path, an
# unseeded name) does so in both forms or in neither.
#
# The 32-bit tests run on every machine. A tiny static i686 program decides
# how: where the kernel runs it, the 32-bit loader runs natively; where the
# kernel refuses it ("Exec format error"), the stage registers an i386 handler
# for qemu-user emulation with binfmt_misc for the run (scripts/i386-emulation.sh)
# and removes it on the way out. It says in one line which of the two it used.
# WINDOWS_32BIT overrides the choice: auto (the default), native (fail where
# the kernel refuses 32-bit code) or emulated (emulate even where the kernel
# runs it, as the handler comes before the kernel's own loader).
#
# Installs what is missing (the cross compilers, wine64, the i386 architecture,
# wine32 and the preloaders, and qemu-user-static where it emulates), keeps
# Wine's state in a temporary prefix with one persistent wineserver for the
# whole run, and stops the server and removes the prefix on the way out.
# Prints how long the main steps took, and the whole stage with the installs
# and without them.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
install_seconds=0
jobs=$(nproc)
mode32=${WINDOWS_32BIT:-auto}
case $mode32 in
  auto | native | emulated) ;;
  *) echo "windows: WINDOWS_32BIT=$mode32: expected auto, native or emulated" >&2; exit 2 ;;
esac
source scripts/i386-emulation.sh

wine64=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
scratch=
server_dir=
finish() {
  # server_dir is set only once WINEPREFIX names this run's own prefix, so no
  # other prefix's server is ever stopped here.
  if [ -n "$server_dir" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  [ -z "$scratch" ] || rm -rf "$scratch"
  # The server's socket directory outlives the server: /tmp/wine-*/server-DEV-INODE
  # of the prefix.
  if [ -n "$server_dir" ]; then
    for dir in /tmp/wine-*/; do
      [ -e "$dir$server_dir" ] || continue
      rm -rf "${dir:?}$server_dir"
      rmdir "$dir" 2>/dev/null || true
    done
  fi
  # After the server: no 32-bit process of this run is left to need the handler.
  i386_release
  local took=$(($(date +%s) - started))
  echo "windows: stage took $took s, $((took - install_seconds)) s without installing packages" >&2
}
trap finish EXIT
# So that an interrupted run cleans up too (SIGKILL is the next run's to clear).
trap 'exit 130' INT
trap 'exit 143' TERM
scratch=$(mktemp -d "${TMPDIR:-/tmp}/windows.XXXXXX")

# install_packages WHAT PACKAGE...: installs the missing ones, timed as install time.
install_packages() {
  local what=$1 from
  shift
  from=$(date +%s)
  # The test list too: the wine presets build the native end-to-end tests.
  if ! bash scripts/install-deps.sh --tests "$@"; then
    echo "windows: could not install $what ($*)" >&2
    exit 1
  fi
  local took=$(($(date +%s) - from))
  install_seconds=$((install_seconds + took))
  echo "windows: $what ready in $took s" >&2
}

# wine64-preloader reserves the address ranges that Windows programs need
# before anything else is loaded; without it, an address that the kernel chose
# at random now and then collides with them, and wine fails to start the
# program ("failed to map the shared user data"). wine32-preloader does the
# same for the 32-bit loader.
install_packages "cross compilers and wine64" \
  g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 wine64 wine64-preloader

# Whether the kernel runs 32-bit code: a static i686 program that writes "32"
# through the 32-bit system call gate and exits. Kernels built or booted
# without IA-32 emulation refuse it with "Exec format error".
cat >"$scratch/probe32.s" <<'EOF'
        .globl _start
_start: movl $4, %eax           # write(1, text, 3)
        movl $1, %ebx
        movl $text, %ecx
        movl $3, %edx
        int $0x80
        movl $1, %eax           # exit(0)
        xorl %ebx, %ebx
        int $0x80
text:   .ascii "32\n"
EOF
if ! { as --32 -o "$scratch/probe32.o" "$scratch/probe32.s" &&
       ld -m elf_i386 -static -o "$scratch/probe32" "$scratch/probe32.o"; }; then
  echo "windows: could not build the 32-bit probe program with as --32 and ld -m elf_i386" >&2
  exit 1
fi
# probe: runs the probe program; sets probe_output, probe_status and, on a
# refusal, the kernel's reason (the last words of the shell's complaint).
probe() {
  probe_status=0
  probe_output=$("$scratch/probe32" 2>"$scratch/probe32.err") || probe_status=$?
  reason=$(sed -n '$s/.*: //p' "$scratch/probe32.err")
}
probe_ran() { [ "$probe_status" -eq 0 ] && [ "$probe_output" = 32 ]; }
# The lock first: a handler that an interrupted run left would answer the probe.
i386_take_turn
probe
other_handler=$(i386_other_handler)
refused="this kernel runs no 32-bit code (a static i686 probe program: Exec format error)"
if ! probe_ran && [ "$reason" != "Exec format error" ]; then
  # Anything else (a noexec TMPDIR, say) leaves the question open.
  echo "windows: the 32-bit probe program failed (status $probe_status${reason:+, $reason})," \
    "so whether this kernel runs 32-bit code is unknown" >&2
  exit 1
fi
if [ "$mode32" = native ] && ! probe_ran; then
  echo "windows: WINDOWS_32BIT=native, but $refused" >&2
  exit 1
elif [ "$mode32" = native ] && [ -n "$other_handler" ]; then
  echo "windows: WINDOWS_32BIT=native, but i386 programs go to the handler $other_handler," \
    "registered before this stage, which comes before the kernel; it is not this stage's to remove" >&2
  exit 1
elif [ "$mode32" = emulated ] || ! probe_ran; then
  install_packages "qemu-user emulation" qemu-user-static
  i386_register
  probe
  if ! probe_ran; then
    echo "windows: the i386 handler $i386_handler for $i386_qemu is registered, but the 32-bit probe" \
      "program still fails (status $probe_status${reason:+, $reason})" >&2
    exit 1
  fi
  why=$refused
  [ "$mode32" = auto ] || why="WINDOWS_32BIT=$mode32"
  run32="under qemu-user emulation"
  echo "windows: 32-bit programs run under qemu-user emulation ($why): the i386 handler" \
    "$i386_handler for $i386_qemu is registered for this run only" >&2
elif [ -n "$other_handler" ]; then
  run32="through the handler ${other_handler%% *}"
  echo "windows: 32-bit programs run through the i386 handler $other_handler, which was registered" \
    "before this stage and is left as it is" >&2
else
  run32=natively
  echo "windows: 32-bit programs run natively: this kernel runs 32-bit code (a static i686 probe program printed 32)" >&2
fi
# Only now: an i386 package may run its own programs as it installs.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
install_packages "32-bit wine" wine32:i386 wine32-preloader:i386

# The programs that the archives carry, by their place in a build directory.
shipped=(solution/solution tambril/tambril explain/tambril-explain gen/tambril-gen)
for form in win64:x86_64 win32:i686; do
  preset=${form%%:*}
  arch=${form##*:}
  build=build-$preset
  # Every target, so that one that does not build for Windows fails here. With
  # testing on (the default), a cross build makes file_holder too, the helper
  # that the end-to-end tests start beside the programs.
  from=$(date +%s)
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" >/dev/null
  echo "windows: every target built for $preset in $(($(date +%s) - from)) s" >&2
  for program in "${shipped[@]}"; do
    exe=$build/$program.exe
    # Only Windows' own DLLs: the kernel and the system C run-time.
    imports=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort | tr '\n' ' ')
    if [ "$imports" != "KERNEL32.dll msvcrt.dll " ]; then
      echo "windows: $exe imports $imports(only KERNEL32.dll and msvcrt.dll are allowed)" >&2
      exit 1
    fi
    echo "windows: $exe, $(stat -c %s "$exe") bytes, imports $imports" >&2
  done
done

# Reproducible programs: the same commit built again in a fresh directory, as
# the plain toolchain-file line does it (no preset), must give every program
# the same bytes as the preset's build. The link puts no time stamp into
# them (CMakeLists.txt) and the builds embed no path. The 64-bit form only,
# for both (see the top).
for form in win64:x86_64; do
  preset=${form%%:*}
  arch=${form##*:}
  again=$scratch/again-$preset
  from=$(date +%s)
  cmake -S . -B "$again" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" >/dev/null
  cmake --build "$again" -j "$jobs" >/dev/null
  compared=0
  while IFS= read -r exe; do
    if ! cmp -s "$again/$exe" "build-$preset/$exe"; then
      echo "windows: $exe differs between two builds of one commit (build-$preset and a fresh one):" \
        "$(cmp "$again/$exe" "build-$preset/$exe" 2>&1 | head -c 200)" >&2
      exit 1
    fi
    compared=$((compared + 1))
  done < <(cd "$again" && find . -name '*.exe' -not -path '*/CMakeFiles/*' | sed 's|^\./||' | sort)
  if [ "$compared" -lt "${#shipped[@]}" ]; then
    echo "windows: the fresh $preset build made only $compared programs" >&2
    exit 1
  fi
  echo "windows: a fresh $preset build with the toolchain file gave the same bytes for all" \
    "$compared programs, in $(($(date +%s) - from)) s" >&2
done

# No debug channels, and no offer to install Mono or Gecko: nothing here needs them.
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# One server for every run, 64-bit and 32-bit alike: a program then starts in
# about 0.1 s instead of the seconds a fresh server with its services takes.
mkdir "$WINEPREFIX"
server_dir=$(printf 'server-%s-%x' "$(stat -c %D "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
# Neither the server nor the services that wineboot starts may hold the lock
# of scripts/i386-emulation.sh: they could outlive an interrupted run.
"$wineserver" -p {i386_lock_fd}>&-
booted=$(date +%s)
# Into a file: the services that wineboot starts keep its output open for as
# long as the server lives, so a pipe would never see its end. Booted once,
# with wine32 already in place, the prefix serves both loaders.
if ! timeout 600 "$wine64" wineboot --init >"$scratch/wineboot.log" 2>&1 {i386_lock_fd}>&-; then
  cat "$scratch/wineboot.log" >&2
  echo "windows: wineboot failed or took more than 600 s" >&2
  exit 1
fi
echo "windows: wine prefix ready in $(($(date +%s) - booted)) s" >&2

# run_tests BITS LOADER: the end-to-end tests against build-winBITS's programs.
# The test binaries are native (presets wineBITS); only the programs under
# test are the .exe files, each started through the loader. Such a build has
# only the end-to-end tests: the unit, install and tool tests are the native
# stage's. Its test preset (winBITS) tries a failing test again up to twice:
# wine itself now and then fails to start or end a process here ("failed to
# map the shared user data", an ld.so inconsistency at exit), while a fault of
# the programs fails every time. TIMEOUT: seconds a test may take.
# CTest starts the tests that took longest last time first, so that no long
# test runs alone at the end; a 32-bit tree with no times of its own borrows
# the 64-bit run's, which has just run the same tests.
run_tests() {
  local bits=$1 loader=$2 how=$3 timeout=$4 from costs=Testing/Temporary/CTestCostData.txt
  cmake --preset "wine$bits" >/dev/null
  cmake --build --preset "wine$bits" -j "$jobs" >/dev/null
  if [ "$bits" = 32 ] && [ ! -e "build-wine32/$costs" ] && [ -e "build-wine64/$costs" ]; then
    mkdir -p "build-wine32/${costs%/*}"
    cp "build-wine64/$costs" "build-wine32/$costs"
  fi
  from=$(date +%s)
  ctest --preset "win$bits" -j "$jobs" --timeout "$timeout"
  echo "windows: end-to-end tests of the $bits-bit programs under $loader, $how, took $(($(date +%s) - from)) s" >&2
}
run_tests 64 "$wine64" natively 600
# Under emulation a process of the 32-bit loader costs some 0.4 s of CPU time
# instead of 0.03 s, nearly all of it qemu translating Wine's own start-up
# again in every process; a test that starts a thousand of them needs more
# than the usual ten minutes on a busy machine.
timeout32=600
[ "$run32" != "under qemu-user emulation" ] || timeout32=3600
run_tests 32 "$wine32" "$run32" "$timeout32"

# The release archives of both forms, kept in build-archives/, and made once
# more, the 64-bit one from the fresh build: the two makings must be the same
# bytes. Then checked while the prefix and its server are still up: each
# unpacked, its programs run under their loader and compared with the Linux
# build's, and the checker shown to refuse broken copies of it (its test
# checks the good archive first). The Linux build is build/ where the native
# stage made one (CI's test stage does), else build-wine64, a native build of
# the same sources.
linux_build=build-wine64
[ ! -f build/CMakeCache.txt ] || linux_build=build
cmake --build "$linux_build" --target tambril-explain tambril-gen -j "$jobs" >/dev/null
archives=$(bash scripts/windows-archives.sh build-archives)
bash scripts/windows-archives.sh --win32-build build-win32 --win64-build "$scratch/again-win64" \
  "$scratch/archives-again" >/dev/null
for zip in $archives; do
  if ! cmp -s "$zip" "$scratch/archives-again/$(basename "$zip")"; then
    echo "windows: $zip differs from the one made from the second build" >&2
    exit 1
  fi
done
echo "windows: two makings of the archives gave the same bytes:" \
  "$(for zip in $archives; do echo "$(basename "$zip") $(sha256sum <"$zip" | head -c 16)"; done | paste -sd ' ')" >&2
for form in win32:"$wine32" win64:"$wine64"; do
  zip=$(grep -- "-${form%%:*}\.zip\$" <<<"$archives")
  bash tests/windows/check_archive_test.sh "$zip" "${form#*:}" "$linux_build"
  echo "windows: $zip checked under ${form#*:} against $linux_build" >&2
done
