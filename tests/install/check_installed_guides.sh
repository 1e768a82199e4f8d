#!/usr/bin/env bash
# Checks the guides of an installed tree: every guide of doc/ installed as it
# is in share/doc/tambril-solvers/, readable Markdown (not compressed), their
# links to one another resolving there, and every installed manual page
# naming a guide that is there. Used by install_and_run.sh and
# check_package.sh.
#   check_installed_guides.sh TREE SOURCE_DIR
# TREE is the folder that holds share/: the install prefix, or usr/ of a root.
set -euo pipefail
tree=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
docs=$tree/share/doc/tambril-solvers
# The manual pages name the guides where the package puts them; below another
# prefix they are in the same place under it.
named=/usr/share/doc/tambril-solvers

guides=()
for guide in "$source"/doc/*.md; do
  installed=$docs/$(basename "$guide")
  [ -f "$installed" ] || fail "$(basename "$guide") is not installed in $docs: $(ls "$docs" 2>&1 | tr '\n' ' ')"
  cmp -s "$guide" "$installed" || fail "$installed differs from doc/$(basename "$guide")"
  guides+=("$installed")
done
links=$(python3 "$source/tests/docs/check_links.py" "$docs" "${guides[@]}") || fail "the installed guides' links: $links"

pages=("$tree"/share/man/man1/*.1*)
[ -e "${pages[0]}" ] || fail "no manual page in $tree/share/man/man1"
for page in "${pages[@]}"; do
  case $page in *.gz) text=$(gzip -dc "$page") ;; *) text=$(cat "$page") ;; esac
  references=$(grep -o "$named/[A-Za-z0-9._-]*" <<<"$text" | sort -u || true)
  [ -n "$references" ] || fail "$(basename "$page") names no guide in $named"
  for reference in $references; do
    [ -f "$docs/${reference#"$named"/}" ] || fail "$(basename "$page") names $reference, which is not installed"
  done
  # The source tree's doc/ only as what it is in a checkout.
  if grep -n 'doc/[a-z-]*\.md' <<<"$text" | grep -v "$named/" | grep -v 'in a source checkout'; then
    fail "$(basename "$page") names a guide of doc/ as if it were installed"
  fi
done
echo "installed guides: ${#guides[@]} in $docs, links resolved; ${#pages[@]} manual pages name them"
