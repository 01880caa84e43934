#!/usr/bin/env bash
# Runs every benchmark of a build made with -DKESTREL_BENCH=ON and prints one compact table of
# figures against the goals. A figure over its goal is marked SLOW; the script fails only when a
# benchmark could not run. The program start is measured twice: on Qt's offscreen platform and,
# when Xvfb is installed, on a real X server (xcb), which is what a user's start looks like.
# Usage: scripts/run-bench.sh [build folder]   (default: build-bench)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export XDG_RUNTIME_DIR="$results/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

for program in solver_bench plot_bench app_bench export_bench decay_bench; do
  if [ ! -x "$build/bin/$program" ]; then
    echo "run-bench.sh: $build/bin/$program is missing; configure with -DKESTREL_BENCH=ON and build" >&2
    exit 1
  fi
done

run() {  # run <suite name> <command...>; the figures go to <suite name>.json
  local name=$1
  shift
  echo "running $name ..." >&2
  "$@" --benchmark_out="$results/$name.json" --benchmark_out_format=json >/dev/null 2>"$results/$name.log" ||
    { cat "$results/$name.log" >&2; return 1; }
}

run solver "$build/bin/solver_bench"
run plot env QT_QPA_PLATFORM=offscreen "$build/bin/plot_bench"
run app env QT_QPA_PLATFORM=offscreen "$build/bin/app_bench"
run exports "$build/bin/export_bench"
run decay "$build/bin/decay_bench"
if command -v xvfb-run >/dev/null; then
  run app-x11 xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
    env QT_QPA_PLATFORM=xcb "$build/bin/app_bench" --benchmark_filter='ProgramStart|CursorReadout'
fi

python3 - "$results" <<'EOF'
import json, os, re, sys

folder = sys.argv[1]
# (name prefix, goal in nanoseconds); the first matching prefix wins.
goals = [("BM_ProgramStartToFirstPaint", 300e6), ("BM_DisplayCommand", 10e6), ("BM_RedrawCommand", 10e6),
         ("BM_SolverProcessFullSheet", 20e6), ("wholeProcess", 20e6),
         ("nuclideDataStartup", 0.3e6), ("BM_LibraryFirstOpen", 100e6), ("BM_LibrarySearchKeystroke", 10e6),
         ("BM_ExportOneNuclide", 10e6), ("BM_ExportLibrary", 10e9), ("BM_ProgramAll", 10e9),
         ("BM_DecayUncertainty", 50e6)]
scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}

def goal_of(name):
    if name.startswith("BM_CursorReadoutEvent"):  # the goal is for the event; its repaint is shown apart
        return 20e3 if name == "BM_CursorReadoutEvent" else None
    return next((goal for prefix, goal in goals if name.startswith(prefix)), None)

def shown(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= size:
            return "%.3g %s" % (ns / size, unit)
    return "%.3g ns" % ns

print("%-8s %-50s %12s %10s  %s" % ("suite", "benchmark", "wall time", "goal", "verdict"))
failed = 0
figures = {}
for suite in ("solver", "plot", "app", "app-x11", "exports", "decay"):
    path = os.path.join(folder, suite + ".json")
    if not os.path.exists(path):
        continue
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        name = re.sub(r"/iterations:\d+", "", b["name"]).replace("/manual_time", "").replace("/real_time", "")
        if b.get("error_occurred"):
            print("%-8s %-50s %12s %10s  ERROR %s" % (suite, name, "-", "-", b.get("error_message", "")))
            failed += 1
            continue
        ns = b["real_time"] * scale[b["time_unit"]]
        figures[name] = ns
        goal = goal_of(name)
        # A figure over its goal is marked, not a failure: only a benchmark that could not run is.
        verdict = "" if goal is None else ("ok" if ns < goal else "SLOW (over its goal)")
        print("%-8s %-50s %12s %10s  %s" % (suite, name, shown(ns), "-" if goal is None else "< " + shown(goal),
                                            verdict))
# What --all saves against the road before it: one solver process per nuclide.
per_process = next((ns for name, ns in figures.items() if name.startswith("BM_SolverProcessPerNuclide")), None)
whole = next((ns for name, ns in figures.items() if name.startswith("BM_ProgramAll")), None)
if per_process and whole:
    print("kestrel --all is %.1f times faster than one sub_Kestrel process per nuclide" % (per_process / whole))
print()
print("machine: %d cores, %s" % (os.cpu_count(), next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo")
                                                       if l.startswith("model name")), "unknown CPU")))
if failed:
    print("%d benchmark(s) could not run" % failed)
sys.exit(1 if failed else 0)
EOF
