#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole suite under them. Any report (memory error,
# undefined behaviour, a leak outside the media libraries listed in
# scripts/lsan.supp) fails its suite. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-asan/CMakeCache.txt ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVI_SANITIZE=ON
fi
cmake --build build-asan -j "${NORVI_JOBS:-3}"
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: the sanitizer runtime's own table of dynamic TLS
# blocks (filled from glibc's __tls_get_addr answers) now and then holds a
# bogus entry on this glibc (seen: "DTLS 17 at 0x00000000bdf5-0x00080000cef7"
# on the main thread), and LeakSanitizer's tracer then crashes reading it at
# exit ("Tracer caught signal 11" in ScanRangeForPointers), after a suite has
# passed. In the runs that did not crash the table held no range at all, and
# glibc allocates dynamic TLS with malloc, reachable from each thread's
# static TLS, which is still scanned: no leak check is lost.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=0:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt Test's own limit on one test function (5 minutes), three times over like
# the suites' limits in this build (see tests/CMakeLists.txt).
export QTEST_FUNCTION_TIMEOUT=900000
ctest --test-dir build-asan --output-on-failure -j "${NORVI_JOBS:-3}" --timeout 900 "$@"
