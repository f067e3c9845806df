#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (clang, ASan + UBSan)
# with the fuzz targets, runs each fuzz target for a bounded number of inputs,
# builds the game for release with g++ without a warning, runs the sound tests
# under ThreadSanitizer, and every test under virtual displays.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$KX_ROOT/scripts/setup.sh"
# A file laid out otherwise than .clang-format says fails the run at once.
bash "$KX_ROOT/scripts/format.sh" --check

# One tree serves the tests and the fuzz targets: the engine's libraries are
# built once, with the coverage the fuzzers need.
build="$KX_ROOT/build/test"
cmake -S "$KX_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DKX_SANITIZE=ON -DKX_BUILD_TESTS=ON -DKX_BUILD_FUZZERS=ON -DKX_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$KX_JOBS"
bash "$KX_ROOT/scripts/fuzz.sh" "$build"

# g++ warns of what clang lets pass: the game and its tools built for release
# with g++ fail the run on any warning. Only the C++ targets: the content is
# the test tree's.
gcc_build="$KX_ROOT/build/gcc-release"
cmake -S "$KX_ROOT" -B "$gcc_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DKX_BUILD_TESTS=OFF \
      -DCMAKE_C_FLAGS=-Werror -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build "$gcc_build" --target maz packwriter pyrowriter filmwriter -j "$KX_JOBS"

# Every test program appends each case it skips to this log; the run lists
# them at its end and fails on any that tests/allowed_skips.txt does not hold.
export KX_SKIP_LOG="$build/skipped.log"
rm -f "$KX_SKIP_LOG"

# The audio threads (mixer, streamer, file and stream callbacks) under
# ThreadSanitizer: only the sound tests, in a tree of their own.
tsan="$KX_ROOT/build/tsan"
cmake -S "$KX_ROOT" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DKX_SANITIZE=OFF -DKX_TSAN=ON >/dev/null
cmake --build "$tsan" --target test_engine_sound -j "$KX_JOBS"
(cd "$tsan" && TSAN_OPTIONS="halt_on_error=1" ./tests/test_engine_sound)

# The end-to-end runs that copy the game play this build of it: the same
# sources as the test tree's, several times quicker than under the
# sanitizers (which the unit tests and the whole demo's run keep on).
export KX_GAME_PROGRAM="$gcc_build/maz"

# Virtual displays, all under one private cookie: the first is every test's
# that takes no turn; then one per job for the tests that drive input, open a
# visible window or run the game, each taking a turn on whichever of those is
# free (tests/support/DisplayTurn.h), so end-to-end runs go side by side and
# never share a screen with a window opened at will.
displays=()
xvfb_pids=()
stop_displays() { [ ${#xvfb_pids[@]} -eq 0 ] || kill "${xvfb_pids[@]}" 2>/dev/null || true; }
trap stop_displays EXIT
export XAUTHORITY="$build/Xauthority"
rm -f "$XAUTHORITY"
cookie=$(mcookie)
xauth -q -f "$XAUTHORITY" add ":0" . "$cookie"  # the server takes any entry's cookie
for _ in $(seq 0 "$KX_JOBS"); do
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp -noreset \
       3>"$fifo" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  read -r number <"$fifo"
  rm -f "$fifo"
  xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
  displays+=(":$number")
done
export DISPLAY=${displays[0]} KX_TEST_DISPLAYS="${displays[*]:1}"

# Every test program; CTest's summary closes the run.
cd "$build"
run_tests() {
  ctest --output-on-failure -j "$KX_JOBS" --timeout 600 "$@"
}
if ! run_tests 2>&1 | tee "$build/ctest.log"; then
  # LeakSanitizer's own stop-the-world tracer now and then crashes at exit
  # ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal
  # error") after a test has passed: a fault of the sanitizer, not a leak. The
  # known cause, the runtime's __tls_get_addr hook, is off in the options
  # every test runs with (cmake/KxLibrary.cmake); this is for any other. Only
  # when there are at least as many such crashes as failed tests are the
  # failed tests run once more; any other failure fails the run as it is.
  failed=$(grep -c . Testing/Temporary/LastTestsFailed.log || true)
  crashed=$(grep -c "LeakSanitizer has encountered a fatal error" "$build/ctest.log" || true)
  if [ "$failed" -gt 0 ] && [ "$crashed" -ge "$failed" ]; then
    echo "test: the $failed failure(s) above are the sanitizer's tracer crashing; running them once more"
    run_tests --rerun-failed
  else
    exit 1
  fi
fi
bash "$KX_ROOT/scripts/check_skips.sh" "$KX_SKIP_LOG"
# CTest's summary closes the run, as the last line a reader looks at.
grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1 || true
