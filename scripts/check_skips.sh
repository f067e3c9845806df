#!/usr/bin/env bash
# Lists every test case that skipped in this run, by name and with its reason,
# and fails on any that tests/allowed_skips.txt does not hold. CTest counts
# processes, so a skipped case among passing ones shows nowhere else.
#
# usage: check_skips.sh <skip log written by the test programs> [allowed list]
set -euo pipefail
log=$1
allowed=${2:-"$(dirname "$0")/../tests/allowed_skips.txt"}

# The allowed list: one "Suite.Name: why" a line; '#' starts a comment.
declare -A reasons=()
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  [[ $line =~ ^[[:space:]]*$ ]] && continue
  name=${line%%:*}
  name=${name//[[:space:]]/}
  reasons[$name]=${line#*:}
done <"$allowed"

unallowed=0
count=0
if [ -s "$log" ]; then
  while IFS=$'\t' read -r name why; do
    count=$((count + 1))
    if [ -n "${reasons[$name]+set}" ]; then
      echo "skipped (allowed): $name: $why"
    else
      echo "skipped (NOT ALLOWED): $name: $why"
      unallowed=$((unallowed + 1))
    fi
  done < <(sort -u "$log")
fi
echo "skipped test cases: $count, of which not allowed: $unallowed"
if [ "$unallowed" -gt 0 ]; then
  echo "A test case may skip only when $allowed lists it with its reason."
  exit 1
fi
