#!/usr/bin/env bash
# Builds every libFuzzer target (tests/fuzz/*_fuzz.cpp) with clang, AddressSanitizer
# and coverage, then runs each one for a bounded number of inputs, starting from
# its seed corpus (tests/fuzz/corpus/<target>/) when there is one. A crash, a
# leak or a sanitizer report fails the script.
#
#   scripts/fuzz.sh [tree]   a tree configured with clang and -DKX_BUILD_FUZZERS=ON
#                            (the test command's); without one, a tree of its own
#                            (build/fuzz)
#   KX_FUZZ_RUNS             inputs per target (default 20000)
set -euo pipefail
source "$(dirname "$0")/env.sh"

shopt -s nullglob
sources=("$KX_ROOT"/tests/fuzz/*_fuzz.cpp)
if [ ${#sources[@]} -eq 0 ]; then
  exit 0
fi
if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is not installed; fuzz targets skipped"
  exit 0
fi

runs=${KX_FUZZ_RUNS:-20000}
if [ $# -gt 0 ]; then
  build=$1
else
  build="$KX_ROOT/build/fuzz"
  flags="-fsanitize=address -fno-omit-frame-pointer -gline-tables-only -O1"
  cmake -S "$KX_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKX_BUILD_TESTS=ON -DKX_BUILD_FUZZERS=ON -DKX_SANITIZE=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" >/dev/null
fi
cmake --build "$build" --target kx_fuzzers -j "$KX_JOBS"

# One target a job: each fuzzer keeps one core busy.
fuzz_one() {
  local name=$1
  local program="$build/tests/fuzz/$name"
  local corpus="$build/corpus/$name"          # grows between runs; never in the checkout
  local artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  if [ -d "$KX_ROOT/tests/fuzz/corpus/$name" ]; then
    seeds=("$KX_ROOT/tests/fuzz/corpus/$name")
  fi
  (cd "$artifacts" && "$program" -runs="$runs" -artifact_prefix="$artifacts/" \
      -print_final_stats=1 "$corpus" "${seeds[@]}" >"$artifacts/output.txt" 2>&1)
}

names=()
pids=()
for source in "${sources[@]}"; do
  name=$(basename "$source" .cpp)
  while [ "$(jobs -rp | wc -l)" -ge "$KX_JOBS" ]; do
    wait -n || true
  done
  echo "fuzz: $name, $runs runs"
  fuzz_one "$name" &
  names+=("$name")
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  artifacts="$build/artifacts/$name"
  if wait "${pids[$i]}"; then
    echo "fuzz: $name"
    grep -E '^stat::number_of_executed_units|^Done' "$artifacts/output.txt" || true
  else
    tail -n 60 "$artifacts/output.txt"
    echo "fuzz: $name failed; the input that did it is in $artifacts"
    failed=1
  fi
done
exit "$failed"
