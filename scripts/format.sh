#!/usr/bin/env bash
# Lays every C++ file of the repository out as .clang-format says. With
# --check it changes nothing and fails, naming each file and line, when a
# file drifts. One version is pinned: another may lay the same code out
# otherwise.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$KX_ROOT"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  sources() { git ls-files -z -- '*.cpp' '*.h'; }
else
  sources() { find benchmarks engine source tests tools \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
if [ "${1:-}" != "--check" ]; then
  sources | xargs -0 -r -P "$KX_JOBS" -n 40 clang-format-14 -i
  exit 0
fi
if ! sources | xargs -0 -r -P "$KX_JOBS" -n 40 clang-format-14 --dry-run --Werror; then
  echo "format: the files above drift from .clang-format; scripts/format.sh lays them out" >&2
  exit 1
fi
echo "format: every C++ file follows .clang-format"
