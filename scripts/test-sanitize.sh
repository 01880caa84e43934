#!/usr/bin/env bash
# Builds everything (the solver program and the fuzz targets too) with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own (scripts/sanitized-build.sh) and runs the
# whole test suite there, offscreen, two tests at a time.
# Usage: scripts/test-sanitize.sh [build-folder]   (default: build-sanitize)
#   KESTREL_SANITIZE_CTEST_ARGS="-R Menus"   runs only some tests (default: -j2, all of them)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build-sanitize}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

bash "$root/scripts/sanitized-build.sh" "$build"

# Every finding stops the process with a stack trace. Some sanitized processes have nobody
# watching their exit status: the solver the program starts detached, and the program itself in
# the window test. A leak found at their exit would pass unseen, so ASan and LeakSanitizer
# reports also go to files, and UBSan's (always on standard error) are looked for in the logs
# the tests keep.
logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
# Scratch folders of the tests in this build, never shared with another build's run in /tmp.
export TEST_TMPDIR="$build/test-tmp/"
rm -rf "$TEST_TMPDIR"
mkdir -p "$TEST_TMPDIR"

status=0
(cd "$build" && ctest --output-on-failure ${KESTREL_SANITIZE_CTEST_ARGS:--j2}) || status=1
# Only logs this run wrote ($logs was made just before it).
while IFS= read -r log; do
  if grep -qE 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$log"; then
    cp "$log" "$logs/$(echo "${log#"$build"/}" | tr / _)"
  fi
done < <(find "$build/tests" -name '*.log' -newer "$logs" 2>/dev/null)
if [ -n "$(ls -A "$logs")" ]; then
  for report in "$logs"/*; do
    echo "== $report"
    cat "$report"
  done
  echo "!! sanitizer reports above (kept in $logs)" >&2
  status=1
fi
exit $status
