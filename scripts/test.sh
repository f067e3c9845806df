#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (ASan + UBSan) and
# runs every test under a virtual display.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$KX_ROOT/scripts/setup.sh"

build="$KX_ROOT/build/test"
cmake -S "$KX_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DKX_SANITIZE=ON -DKX_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$KX_JOBS"

# Fuzz targets: a bounded number of runs each, built with clang in their own tree.
if [ -x "$KX_ROOT/scripts/fuzz.sh" ]; then
  bash "$KX_ROOT/scripts/fuzz.sh"
fi

# The audio threads (mixer, streamer, file and stream callbacks) under
# ThreadSanitizer: only the sound tests, in a tree of their own.
tsan="$KX_ROOT/build/tsan"
cmake -S "$KX_ROOT" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DKX_SANITIZE=OFF -DKX_TSAN=ON >/dev/null
cmake --build "$tsan" --target test_engine_sound -j "$KX_JOBS"
(cd "$tsan" && TSAN_OPTIONS="halt_on_error=1" ./tests/test_engine_sound)

# Every test program under the virtual display; CTest's summary closes the run.
cd "$build"
run_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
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

