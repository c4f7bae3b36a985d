#!/usr/bin/env bash
# The floors of src/: a file may include headers of its own floor and of the
# floors below it, never of a floor above.
#   app/            the composition root, which alone includes every feature
#   account/ catalogue/ downloads/ home/ player/ purchase/ social/
#                   the features, which may use one another
#   core/ api/ widgets/ platform/
#                   the ground, the service client, the touch widgets and the
#                   platform layers: they use one another and no feature
# Upward includes still waiting to be taken out are listed in floors-allowed.txt;
# the check fails on any other, and on a listed one that is gone, so the list
# only ever shrinks.
set -euo pipefail
cd "$(dirname "$0")/.."
allowed=scripts/floors-allowed.txt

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
  { grep -o '^#include "[a-z]*/[A-Za-z0-9_]*\.h"' "$file" || true; } | sed 's/^#include "\([a-z]*\)\/\(.*\)"/\1 \2/' |
    while read -r target header; do
      [ "$target" = "$folder" ] && continue
      if [ "$(floor "$target")" -gt "$own" ]; then
        echo "$file -> $target/$header"
      fi
    done
done >"$found"

status=0
new=$(grep -vxF -f <(grep -v '^#' "$allowed" | sed '/^$/d') "$found" || true)
gone=$(grep -v '^#' "$allowed" | sed '/^$/d' | grep -vxF -f "$found" || true)
if [ -n "$new" ]; then
  echo "Upward includes (a lower floor must not include a higher one):"
  echo "$new"
  status=1
fi
if [ -n "$gone" ]; then
  echo "Listed in $allowed but no longer found; take them off the list:"
  echo "$gone"
  status=1
fi
echo "upward includes: $(wc -l <"$found") (listed as still to remove: $(grep -v '^#' "$allowed" | sed '/^$/d' | wc -l))"
exit $status
