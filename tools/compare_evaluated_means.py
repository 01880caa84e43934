#!/usr/bin/env python3
"""Runs evaluated beta branches through sub_Kestrel one at a time and compares mean energies.

The branches come from Kestrel's nuclide data file (data/nuclides.txt, % per decay as the
generator computes it from the evaluation). Each branch of a ground-state data set with at least
--min-percent per decay, an end point up to 6 MeV and an evaluated mean below the end point goes
to the solver alone, with only Z, the daughter's Z, A and the end point (ratio 100 %); the solver's
--report mean is compared with the evaluated mean of that branch. Prints the distribution of
(computed - evaluated) / evaluated by transition type (the file's: A, 1NU, 1U, ..., "-" where the
evaluation gives none) and the worst branches.

    python3 tools/compare_evaluated_means.py build/bin/sub_Kestrel [nuclides.txt]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DATA = os.path.join(HERE, "..", "data", "nuclides.txt")
# The generator's note on a data set whose parent level the evaluation leaves open ("0+X"): such
# a level is written as 0 but is not known to be the ground state.
UNCERTAIN_LEVEL = "level-uncertain"


def number(text):
    return None if text == "-" else float(text)


def data_sets(path):
    """The data sets of the file: dicts with name, Z, Zd, A, level, mode, notes and branches
    (end point keV, % per decay, type, mean keV or None)."""
    sets = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if not fields or line.startswith("#"):
                continue
            if fields[0] == "N":
                sets.append({"name": fields[1], "Z": int(fields[2]), "A": int(fields[3]),
                             "level": float(fields[4]), "mode": fields[5], "Zd": int(fields[6]),
                             "branches": [], "notes": []})
            elif fields[0] == "B":
                sets[-1]["branches"].append((float(fields[1]), float(fields[2]), fields[3], number(fields[4])))
            elif fields[0] == "S":
                sets[-1]["notes"].append(line[2:].strip())
    return sets


def is_ground_state(ds):
    mass = ds["name"].split("-")[0]
    return ds["level"] == 0.0 and "m" not in mass and not any(n.startswith(UNCERTAIN_LEVEL) for n in ds["notes"])


def evaluated_branches(sets, min_percent, max_keV):
    for ds in sets:
        if not is_ground_state(ds):
            continue
        for e0, percent, kind, mean in ds["branches"]:
            if e0 > max_keV or mean is None or not (0 < mean < e0) or percent < min_percent:
                continue
            yield ds, e0, kind, mean


def solver_mean(solver, folder, z, zd, a, e0_keV):
    sheet = f"x.csv\r\n{z}\r\n{zd}\r\n{a}\r\n 1 \r\n{e0_keV / 1000.0:.6f}\r\n100.00\r\n 0 \r\n"
    with open(os.path.join(folder, "B2F.dat"), "w", newline="") as f:
        f.write(sheet)
    run = subprocess.run([solver, "--report"], cwd=folder, capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip()
    words = run.stdout.split("\n")[0].split()
    shape = words[words.index("shape") + 1] if "shape" in words else "allowed"
    return float(words[words.index("mean_keV") + 1]), shape


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("solver")
    parser.add_argument("data", nargs="?", default=DEFAULT_DATA)
    parser.add_argument("--min-percent", type=float, default=1.0)
    parser.add_argument("--worst", type=int, default=8)
    args = parser.parse_args()
    solver = os.path.abspath(args.solver)
    sets = data_sets(args.data)

    by_type = {}
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for ds, e0, kind, evaluated in evaluated_branches(sets, args.min_percent, 6000.0):
            mean, shape = solver_mean(solver, folder, ds["Z"], ds["Zd"], ds["A"], e0)
            if mean is None:
                failures.append(f"{ds['name']} {e0} keV: {shape}")
                continue
            deviation = (mean - evaluated) / evaluated
            by_type.setdefault(kind, []).append((deviation, ds["name"], ds["mode"], e0, evaluated, mean, shape))

    print(f"{'type':>6} {'count':>6} {'median %':>9} {'p10 %':>8} {'p90 %':>8} {'|dev|<1%':>9}")
    for kind in sorted(by_type):
        rows = by_type[kind]
        devs = sorted(r[0] * 100 for r in rows)
        within = sum(abs(d) < 1.0 for d in devs) / len(devs) * 100
        p10 = devs[len(devs) // 10]
        p90 = devs[min(len(devs) - 1, len(devs) * 9 // 10)]
        print(f"{kind:>6} {len(devs):6d} {statistics.median(devs):9.3f} {p10:8.3f} {p90:8.3f} {within:8.1f}%")
    for kind in sorted(by_type):
        worst = sorted(by_type[kind], key=lambda r: -abs(r[0]))[: args.worst]
        print(f"\nworst {kind}:")
        for dev, name, mode, e0, evaluated, computed, shape in worst:
            print(f"  {name:>7} {mode:>5} E0 {e0:9.2f} keV evaluated {evaluated:9.2f} computed {computed:9.2f}"
                  f" ({dev * 100:+.2f} %, {shape})")
    for line in failures:
        print("solver refused:", line, file=sys.stderr)


if __name__ == "__main__":
    main()
