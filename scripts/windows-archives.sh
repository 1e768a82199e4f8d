#!/usr/bin/env bash
# Makes the Windows release archives:
#   scripts/windows-archives.sh [--win32-build DIR] [--win64-build DIR] OUTDIR
# writes OUTDIR/tambril-solvers-VERSION-win32.zip and -win64.zip and prints
# their paths, one a line, on standard output. Each holds one folder,
# tambril-solvers-VERSION-winNN/, with the programs of that form
# (solution.exe, tambril.exe, tambril-explain.exe and tambril-gen.exe), their
# manual pages rendered as plain text (solution.txt, tambril.txt,
# tambril-explain.txt, tambril-gen.txt), README.txt on how to run them, and
# LICENSE.txt; every text file has CR LF line ends, so Notepad shows it as it
# should.
#
# The programs come from the cross builds in build-win32 and build-win64 (the
# directories of the presets win32 and win64, which scripts/windows.sh
# builds), or from the directories named by the options or by WIN32_BUILD_DIR
# and WIN64_BUILD_DIR. A directory that is not configured yet is configured
# with the matching toolchain file; the four programs are then brought up to
# date in it (nothing to do when the build is current).
#
# VERSION is the Debian package's, read from the first line of
# debian/changelog. The archives are reproducible: fixed file order, file
# times set to the changelog entry's date (SOURCE_DATE_EPOCH when set), fixed
# permissions, no extra zip attributes; with programs that are the same bytes
# (the builds link no time stamp), two runs give the same zip bytes, which
# scripts/windows.sh checks. Installs zip, groff-base and the cross
# compilers when missing (scripts/install-deps.sh).
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")/.."
source=$(pwd)
# absolute PATH: a path given on the command line or in the environment, as
# seen from the caller's directory.
absolute() { case $1 in /*) echo "$1" ;; *) echo "$caller/$1" ;; esac; }

usage() {
  echo "usage: scripts/windows-archives.sh [--win32-build DIR] [--win64-build DIR] OUTDIR" >&2
  exit 2
}
build32=$source/build-win32
build64=$source/build-win64
[ -z "${WIN32_BUILD_DIR:-}" ] || build32=$(absolute "$WIN32_BUILD_DIR")
[ -z "${WIN64_BUILD_DIR:-}" ] || build64=$(absolute "$WIN64_BUILD_DIR")
output=
while [ $# -gt 0 ]; do
  case $1 in
    --win32-build) [ $# -ge 2 ] || usage; build32=$(absolute "$2"); shift 2 ;;
    --win64-build) [ $# -ge 2 ] || usage; build64=$(absolute "$2"); shift 2 ;;
    -h|--help) usage ;;
    -*) echo "windows-archives: unknown option $1" >&2; usage ;;
    *) [ -z "$output" ] || usage; output=$(absolute "$1"); shift ;;
  esac
done
[ -n "$output" ] || usage

bash scripts/install-deps.sh zip groff-base g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32

# The version of the first changelog entry: "tambril-solvers (1.0.0) unstable; ...".
version=$(sed -n '1s/^tambril-solvers (\([^)]*\)).*/\1/p' debian/changelog)
if ! [[ $version =~ ^[0-9][0-9A-Za-z.+~-]*$ ]]; then
  echo "windows-archives: no version in the first line of debian/changelog" \
    "(expected 'tambril-solvers (VERSION) ...' with VERSION like 1.0.0)" >&2
  exit 1
fi
# The date of that entry, as dpkg-buildpackage takes it for SOURCE_DATE_EPOCH.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  stamp=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' debian/changelog)
  SOURCE_DATE_EPOCH=$(date -d "$stamp" +%s) || {
    echo "windows-archives: unreadable date in the first debian/changelog entry: '$stamp'" >&2
    exit 1
  }
fi

# Each program and the folder of the build that makes it.
programs=(solution tambril tambril-explain tambril-gen)
declare -A folder_of=([solution]=solution [tambril]=tambril [tambril-explain]=explain [tambril-gen]=gen)

work=$(mktemp -d "${TMPDIR:-/tmp}/tambril-archives.XXXXXX")
trap 'rm -rf "$work"' EXIT

# to_crlf FILE...: LF line ends to CR LF, in place.
to_crlf() { sed -i 's/$/\r/' "$@"; }

# The manuals as a terminal would show them, but in plain ASCII: no SGR
# colours, no overstrike bold or underline (-P-cbou), no hyphenation (-rHY=0).
for page in "${programs[@]}"; do
  groff -man -Tascii -P-cbou -rHY=0 -ww "man/$page.1" >"$work/$page.txt"
done
for page in "${programs[@]}"; do to_crlf "$work/$page.txt"; done
cp LICENSE "$work/LICENSE.txt"
to_crlf "$work/LICENSE.txt"

mkdir -p "$output"

# make_archive BITS TRIPLE TOOLCHAIN BUILD_DIR
make_archive() {
  local bits=$1 triple=$2 toolchain=$3 build=$4 format exe program
  local members=()
  local name=tambril-solvers-$version-win$bits
  local folder=$work/$name
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "windows-archives: configuring $build for win$bits" >&2
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/$toolchain" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target "${programs[@]}" -j "$(nproc)" >/dev/null

  mkdir "$folder"
  for program in "${programs[@]}"; do
    exe=$build/${folder_of[$program]}/$program.exe
    # A build directory of the other form would pass unnoticed until a
    # Windows user ran it.
    format=$("$triple-objdump" -f "$exe" 2>&1 | sed -n 's/.*file format //p' || true)
    case $bits:$format in
      32:pei-i386|64:pei-x86-64) ;;
      *) echo "windows-archives: $exe is not a win$bits program" \
           "($triple-objdump: ${format:-missing or not recognized})" >&2
         exit 1 ;;
    esac
    cp "$exe" "$folder/"
    cp "$work/$program.txt" "$folder/"
    members+=("$name/$program.exe" "$name/$program.txt")
  done
  sed -e "s/@VERSION@/$version/g" -e "s/@BITS@/$bits/g" packaging/windows/README.txt.in >"$folder/README.txt"
  to_crlf "$folder/README.txt"
  cp "$work/LICENSE.txt" "$folder/"

  chmod 0755 "$folder" "$folder"/*.exe
  chmod 0644 "$folder"/*.txt
  touch -h -d "@$SOURCE_DATE_EPOCH" "$folder" "$folder"/*
  # -X: no uid, gid or extra time fields; zip stores local time, so UTC.
  (cd "$work" && TZ=UTC zip -q -X "$work/archives/$name.zip" "$name/" \
    "$name/README.txt" "$name/LICENSE.txt" "${members[@]}")
}

# Both made before either lands in OUTDIR: a failure leaves OUTDIR as it was.
mkdir "$work/archives"
make_archive 32 i686-w64-mingw32 mingw-w64-i686.cmake "$build32"
make_archive 64 x86_64-w64-mingw32 mingw-w64-x86_64.cmake "$build64"
for archive in "$work"/archives/*.zip; do
  mv -f "$archive" "$output/"
  echo "$output/$(basename "$archive")"
done
