#!/usr/bin/env bash
# The floors of src/: a file may include headers of its own floor and of the
# floors below it, never of a floor above.
#   app/            the composition root, which alone includes every feature
#   account/ catalogue/ downloads/ home/ media/ player/ purchase/ social/
#                   the features, which may use one another
#   core/ api/ widgets/ platform/
#                   the ground, the service client, the touch widgets and the
#                   platform layers: they use one another and no feature
# The check fails on any upward include, and names it.
set -euo pipefail
cd "$(dirname "$0")/.."

floor() {
  case "$1" in
    core|api|widgets|platform) echo 0 ;;
    app) echo 2 ;;
    *) echo 1 ;;
  esac
}

found=$(mktemp)
trap 'rm -f "$found"' EXIT
for file in $(find src -name '*.h' -o -name '*.cpp' | sort); do
  folder=$(echo "$file" | cut -d/ -f2)
  own=$(floor "$folder")
  # A header named without its folder is found through the build's include
  # path of every folder: it counts as the folder that holds it.
  { grep -o '^#include "[A-Za-z0-9_./]*\.h"' "$file" || true; } | sed 's|^#include "\(\.\./\)*\(.*\)"|\2|' |
    while read -r included; do
      case "$included" in
        */*) target=${included%%/*}; header=${included#*/} ;;
        *)
          header=$included
          [ -e "src/$folder/$header" ] && continue
          holder=$(find src -mindepth 2 -maxdepth 2 -name "$header" | head -n1)
          [ -n "$holder" ] || continue
          target=$(echo "$holder" | cut -d/ -f2)
          ;;
      esac
      [ "$target" = "$folder" ] && continue
      if [ "$(floor "$target")" -gt "$own" ]; then
        echo "$file -> $target/$header"
      fi
    done
done >"$found"

if [ -s "$found" ]; then
  echo "Upward includes (a lower floor must not include a higher one):"
  cat "$found"
  exit 1
fi
echo "upward includes: 0"
