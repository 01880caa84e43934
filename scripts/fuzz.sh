#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ in the sanitized clang build (scripts/sanitized-build.sh,
# the same build the sanitized test suite runs in) and runs each for a bounded time on a scratch
# copy of its seed corpus (the committed corpus never grows), as many at once as there are cores.
# Usage: scripts/fuzz.sh [seconds-per-target] [target ...]
#   scripts/fuzz.sh          about 20 s per target, as `make test` runs it
#   scripts/fuzz.sh 600      a longer search, ten minutes per target
#   KESTREL_FUZZ_BUILD=...   the build folder (default: build-sanitize)
#   KESTREL_FUZZ_JOBS=1      one target after the other (default: one at a time per core)
# Exits non-zero when any target finds a crash, a hang, a leak or undefined behaviour; the
# input that did it is left in <build>/findings/<target>/ (copy it to fuzz/regressions/).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
build="${KESTREL_FUZZ_BUILD:-$root/build-sanitize}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
parallel="${KESTREL_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_numeric_value fuzz_result_reader fuzz_input_sheet fuzz_nuclide_data fuzz_measured_shapes)

bash "$root/scripts/sanitized-build.sh" "$build" "${targets[@]}"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# One target: its committed reproducers, then the search. What it prints goes to
# <findings>/report, shown once every target is done so the reports do not interleave.
fuzz_one() {
  local target=$1 work="$build/corpus/$1" findings="$build/findings/$1"
  local report="$findings/report"
  rm -rf "$work" "$findings"
  mkdir -p "$work" "$findings"
  cp -R "$root/fuzz/corpus/$target/." "$work/"

  # Every committed reproducer must still pass before the search starts.
  if [ -d "$root/fuzz/regressions/$target" ] && [ -n "$(ls -A "$root/fuzz/regressions/$target")" ]; then
    echo "== $target: regressions" >>"$report"
    if ! "$build/bin/$target" -rss_limit_mb=2048 -timeout=10 "$root/fuzz/regressions/$target"/* \
        >"$findings/regressions.log" 2>&1; then
      tail -40 "$findings/regressions.log" >>"$report"
      echo "!! $target fails a committed regression input" >>"$report"
      return 1
    fi
  fi

  echo "== $target: ${seconds} s" >>"$report"
  # One worker; -timeout catches a hang on a single input, -rss_limit_mb a runaway allocation.
  if "$build/bin/$target" "$work" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$findings/run.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^#[0-9]+.*DONE' "$findings/run.log" \
      >>"$report" || true
  else
    tail -60 "$findings/run.log" >>"$report"
    echo "!! $target found a problem; reproducer(s): $(ls "$findings" | grep -vE '\.log$|^report$' | tr '\n' ' ')" \
      >>"$report"
    return 1
  fi
}

pids=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 0.2; done
  fuzz_one "$target" &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  failed=0
  wait "${pids[$i]}" || failed=1
  report="$build/findings/$target/report"
  if [ -f "$report" ]; then grep -v '^!!' "$report" || true; fi
  if [ $failed -ne 0 ]; then
    grep '^!!' "$report" >&2 2>/dev/null || echo "!! $target: the run itself failed" >&2
    status=1
  fi
done
exit $status
