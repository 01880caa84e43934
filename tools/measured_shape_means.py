#!/usr/bin/env python3
"""Checks data/measured_shapes.txt on its own, without the solver's code.

For every row of the table: the shape factor S from the row's form and coefficients, its check
value S(E_a)/S(E_b) recomputed and compared with the one written in the row, and the mean energy
of the branch with the shape p W q^2 F0(Z, W) S(W) against the one with F0 alone. F0 is the
point-charge Fermi function taken at R = 1.2 A^(1/3) fm; lambda_2 = F1/F0 as in the unique
forbidden shapes. Both are computed here from a complex log-gamma of this file, so the table can be
checked against something that shares no code with the solver.

With --solver, each row is also run through sub_Kestrel with the allowed shape (a `shapes` section
with `allowed`): its mean has every correction of the allowed shape, so

    mean(full x S) ~ mean(F0 x S) x mean(full, allowed) / mean(F0, allowed)      ("ratio")

and, more directly, the solver's own 2 keV points (and the part below 1 keV that the report's mean
implies) times S give a second estimate ("points"), the closer one (it reproduces the solver's
own unique-shape means to 1e-5). The solver's own mean of the row (a `shapes` section with
`measured`) is printed beside it, with its difference. The reference means the table is judged by
(Tc-99, Cs-137 per decay, Tl-204) follow.

    python3 tools/measured_shape_means.py [--solver build/bin/sub_Kestrel] [--table FILE]
    python3 tools/measured_shape_means.py --solver build/bin/sub_Kestrel --fit-p2 99-Tc 98.45 295.82

Python 3 standard library only.
"""
import argparse
import cmath
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TABLE = os.path.join(HERE, "..", "data", "measured_shapes.txt")
DEFAULT_NUCLIDES = os.path.join(HERE, "..", "data", "nuclides.txt")

ALPHA = 1.0 / 137.035999
ELECTRON_MASS_KEV = 510.99895          # CODATA 2018
REDUCED_COMPTON_FM = 386.15926796      # hbar / (m_e c)

FORM_KEYS = {
    "POLY_E": {"k0", "k1", "k2", "k3", "k4"},
    "POLY_W": {"k-1", "k0", "k1", "k2", "k3", "k4"},
    "PQ": {"q2", "p2", "l2p2"},
}

# ---------------------------------------------------------------- special functions

# B_2n / (2n (2n - 1)) of Stirling's series for ln Gamma
_STIRLING = [1 / 12, -1 / 360, 1 / 1260, -1 / 1680, 1 / 1188, -691 / 360360, 1 / 156, -3617 / 122400]


def ln_abs_gamma(x, y):
    """ln |Gamma(x + i y)| for x > 0: recurrence up to Re z >= 15, then Stirling's series."""
    z = complex(x, y)
    shift = 0.0
    while z.real < 15.0:
        shift += math.log(abs(z))
        z += 1.0
    s = (z - 0.5) * cmath.log(z) - z + 0.5 * math.log(2.0 * math.pi)
    inv = 1.0 / z
    inv2 = inv * inv
    term = inv
    for c in _STIRLING:
        s += c * term
        term *= inv2
    return s.real - shift


def double_factorial(n):
    r = 1
    while n > 1:
        r *= n
        n -= 2
    return r


def ln_generalised_fermi(k, z_daughter, a, w, p):
    """ln F_{k-1}(Z, W) of a point charge at R (beta-minus), normalised as in docs/physics.md."""
    radius = 1.2 * a ** (1.0 / 3.0) / REDUCED_COMPTON_FM
    gamma_k = math.sqrt(k * k - (ALPHA * z_daughter) ** 2)
    y = ALPHA * z_daughter * w / p
    return (math.log(4.0 ** (k - 1) * 2 * k * (k + gamma_k) * double_factorial(2 * k - 1) ** 2)
            + math.pi * y + 2.0 * (gamma_k - k) * math.log(2.0 * p * radius)
            + 2.0 * ln_abs_gamma(gamma_k, y) - 2.0 * math.lgamma(1.0 + 2.0 * gamma_k))


def lambda2(z_daughter, a, w, p):
    return math.exp(ln_generalised_fermi(2, z_daughter, a, w, p) - ln_generalised_fermi(1, z_daughter, a, w, p))


def kinematics(t_keV, e0_keV):
    """W, p, q (units of m_e c, m_e c^2) at kinetic energy t for end point e0; p without cancellation."""
    w = 1.0 + t_keV / ELECTRON_MASS_KEV
    p = math.sqrt(t_keV * (t_keV + 2.0 * ELECTRON_MASS_KEV)) / ELECTRON_MASS_KEV
    q = (e0_keV - t_keV) / ELECTRON_MASS_KEV
    return w, p, q

# ---------------------------------------------------------------- the table


class Row:
    def __init__(self, line_no, fields):
        (self.nuclide, z, a, self.mode, e0, level, self.type, self.form, coeffs, check,
         self.status, self.reference, self.where, self.notes) = fields
        self.line_no = line_no
        self.z, self.a = int(z), int(a)
        self.e0, self.level = float(e0), float(level)
        if self.mode != "B-":
            raise ValueError(f"line {line_no}: only B- rows are defined, not {self.mode}")
        if self.form not in FORM_KEYS:
            raise ValueError(f"line {line_no}: unknown form {self.form}")
        self.coeffs = {}
        for token in coeffs.split():
            key, _, value = token.partition("=")
            if key not in FORM_KEYS[self.form] or key in self.coeffs:
                raise ValueError(f"line {line_no}: key {key!r} not allowed (or twice) in {self.form}")
            # A published 1 sigma in parentheses ("-0.4363(37)") does not enter the factor.
            self.coeffs[key] = float(value.split("(", 1)[0])
        ea, eb, ratio = check.split()
        self.check = (float(ea), float(eb), float(ratio))
        self.z_daughter = self.z + 1

    def shape(self, t_keV, e0_keV=None):
        """S at kinetic energy t (keV) for a branch with end point e0 (keV; the row's by default)."""
        e0 = self.e0 if e0_keV is None else e0_keV
        w, p, q = kinematics(t_keV, e0)
        if self.form == "POLY_E":
            x = t_keV / 1000.0
        elif self.form == "POLY_W":
            x = w
        else:
            s = self.coeffs.get("q2", 0.0) * q * q + self.coeffs.get("p2", 0.0) * p * p
            if "l2p2" in self.coeffs:
                s += self.coeffs["l2p2"] * lambda2(self.z_daughter, self.a, w, p) * p * p
            return s
        return sum(c * x ** int(key[1:]) for key, c in self.coeffs.items())


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, start=1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            fields = [x.strip() for x in text.split("|")]
            if len(fields) != 14:
                raise ValueError(f"line {line_no}: {len(fields)} fields, 14 expected")
            rows.append(Row(line_no, fields))
    return rows

# ---------------------------------------------------------------- integrals


def _gauss_legendre(n):
    nodes, weights = [], []
    for i in range(1, n + 1):
        x = math.cos(math.pi * (i - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for j in range(2, n + 1):
                p0, p1 = p1, ((2 * j - 1) * x * p1 - (j - 1) * p0) / j
            dp = n * (x * p1 - p0) / (x * x - 1.0)
            dx = p1 / dp
            x -= dx
            if abs(dx) < 1e-15:
                break
        nodes.append(x)
        weights.append(2.0 / ((1.0 - x * x) * dp * dp))
    return nodes, weights


_NODES, _WEIGHTS = _gauss_legendre(20)


def mean_energy(z_daughter, a, e0_keV, shape=None, panels=40):
    """Mean kinetic energy (keV) of p W q^2 F0 S over [0, E0].

    T = E0 t^4 smooths the p^(2 gamma - 2) rise at T -> 0; panels halve towards t = 0."""
    edges = [0.0] + [0.5 ** k for k in range(14, 0, -1)] + [0.5 + 0.5 * i / panels for i in range(1, panels + 1)]
    n0 = n1 = 0.0
    for lo, hi in zip(edges[:-1], edges[1:]):
        half = 0.5 * (hi - lo)
        for x, wt in zip(_NODES, _WEIGHTS):
            t = lo + half * (1.0 + x)
            energy = e0_keV * t ** 4
            jac = 4.0 * e0_keV * t ** 3 * half * wt
            w, p, q = kinematics(energy, e0_keV)
            f = p * w * q * q * math.exp(ln_generalised_fermi(1, z_daughter, a, w, p))
            if shape is not None:
                f *= shape(energy)
            n0 += f * jac
            n1 += f * energy * jac
    return n1 / n0

# ---------------------------------------------------------------- the solver


def run_solver(solver, z, zd, a, branches, shapes):
    """Runs sub_Kestrel on one sheet; returns ([report mean per branch], [(keV, dN/dE)])."""
    folder = tempfile.mkdtemp(prefix="measured-shapes-")
    try:
        lines = ["r.csv", str(z), str(zd), str(a), str(len(branches))]
        for e0, ratio in branches:
            lines += [f"{e0 / 1000.0:.6f}", f"{ratio}"]
        lines += ["0", "shapes"] + list(shapes)
        with open(os.path.join(folder, "B2F.dat"), "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
        run = subprocess.run([os.path.abspath(solver), "--report"], cwd=folder, capture_output=True, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"sub_Kestrel: {run.stderr.strip()}")
        means = []
        for line in run.stdout.splitlines():
            words = line.split()
            if words and words[0] == "branch":
                means.append(float(words[words.index("mean_keV") + 1]))
        points = []
        with open(os.path.join(folder, "r.csv")) as f:
            body = f.read().split("\n")
        first_point = 5 + len(branches)  # after Z, Zd, A, NB, the branches and NC (0 here)
        for line in body[first_point:]:
            if "," in line:
                e, v = line.split(",")
                points.append((float(e) * 1000.0, float(v)))
        return means, points
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def points_mean(points, report_mean, e0_keV, shape=None):
    """Mean energy of a one-branch result (ratio 100 %) weighted by S, from the solver's own numbers.

    Point k holds the mean of dN/dE over [2k - 1, 2k + 1] keV in electrons per MeV per decay, so its
    content is value x 0.002; the part below 1 keV (no point holds it) is 1 minus their sum, and its
    mean energy follows from the report's mean of the whole branch. Each part is weighted by S at its
    centre (the last bin's centre is that of its part below E0)."""
    parts = []
    for e, v in points:
        if v > 0.0:
            centre = e if e + 1.0 <= e0_keV else 0.5 * (e - 1.0 + e0_keV)
            parts.append((v * 0.002, centre))
    below = 1.0 - sum(n for n, _ in parts)
    if below > 1e-12:
        parts.append((below, (report_mean - sum(n * c for n, c in parts)) / below))
    n0 = n1 = 0.0
    for n, centre in parts:
        weight = n * (shape(centre) if shape else 1.0)
        n0 += weight
        n1 += weight * centre
    return n1 / n0


class FullEstimate:
    """The full-correction mean of a row, two ways, at a given end point."""

    def __init__(self, solver, row, e0):
        shape = lambda t: row.shape(t, e0)  # noqa: E731
        self.f0_s = mean_energy(row.z_daughter, row.a, e0, shape)
        self.f0 = mean_energy(row.z_daughter, row.a, e0)
        means, points = run_solver(solver, row.z, row.z_daughter, row.a, [(e0, 100)], ["allowed"])
        self.full = means[0]
        self.by_ratio = self.f0_s * self.full / self.f0
        self.by_points = points_mean(points, self.full, e0, shape)

# ---------------------------------------------------------------- evaluated data


def evaluated(nuclides_path):
    """{(Z, A): (mean per decay, [(E0, %, type, mean)])} of the ground-state beta-minus data sets."""
    data, key = {}, None
    with open(nuclides_path, encoding="utf-8") as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "N":
                key = (int(w[2]), int(w[3])) if w[4] == "0" and w[5] == "B-" else None
                if key:
                    data[key] = (None if w[9] == "-" else float(w[9]), [])
            elif w[0] == "B" and key:
                data[key][1].append((float(w[1]), float(w[2]), w[3], None if w[4] == "-" else float(w[4])))
    return data

# ---------------------------------------------------------------- report


def check_rows(rows):
    ok = True
    print("row  nuclide  E0_keV   S(Ea)/S(Eb) at Ea/Eb keV      table         computed      "
          "mean_F0xS  mean_F0   ratio")
    for i, row in enumerate(rows, start=1):
        ea, eb, written = row.check
        computed = row.shape(ea) / row.shape(eb)
        agree = abs(computed - written) <= 5e-9 * max(1.0, abs(written))
        ok &= agree
        m_s = mean_energy(row.z_daughter, row.a, row.e0, row.shape)
        m_0 = mean_energy(row.z_daughter, row.a, row.e0)
        print(f"{i:3d}  {row.nuclide:7s} {row.e0:8.2f}  {ea:7.2f}/{eb:<7.2f}  {written:13.9f} "
              f"{computed:13.9f} {'ok' if agree else 'MISMATCH'}  {m_s:9.3f} {m_0:9.3f} {m_s / m_0:7.4f}")
    return ok


def report_solver(rows, solver, nuclides_path):
    data = evaluated(nuclides_path) if os.path.exists(nuclides_path) else {}
    print("\nWith every correction of the allowed shape (sub_Kestrel, `allowed`):")
    print("row  nuclide  E0_keV  full_allowed  full/F0   full x S (ratio)  (points)   solver `measured`   "
          "ENSDF branch mean")
    for i, row in enumerate(rows, start=1):
        est = FullEstimate(solver, row, row.e0)
        measured, _ = run_solver(solver, row.z, row.z_daughter, row.a, [(row.e0, 100)], ["measured"])
        ensdf = "-"
        for e0, _, _, mean in data.get((row.z, row.a), (None, []))[1]:
            if abs(e0 - row.e0) <= max(3.0, 0.005 * row.e0) and mean is not None:
                ensdf = f"{mean:.2f}"
        print(f"{i:3d}  {row.nuclide:7s} {row.e0:8.2f}  {est.full:10.3f}  {est.full / est.f0:8.5f} "
              f"{est.by_ratio:12.3f}  {est.by_points:10.3f}   {measured[0]:12.3f} ({measured[0] / est.by_points - 1:+.1e})"
              f"   {ensdf}")
    report_targets(rows, solver, data)


def _row(rows, nuclide):
    return next((r for r in rows if r.nuclide == nuclide), None)


def report_targets(rows, solver, data):
    print("\nReference means (full-correction means; 'points' estimate, 'ratio' in brackets):")
    tc = _row(rows, "99-Tc")
    if tc:
        for e0 in (293.8, tc.e0, 297.5):
            est = FullEstimate(solver, tc, e0)
            print(f"  Tc-99 at E0 {e0:7.2f} keV: {est.by_points:7.3f} keV ({est.by_ratio:.3f})  "
                  f"target 98.45: {100 * (est.by_points / 98.45 - 1):+.2f} %   (allowed {est.full:.3f})")
    cs = _row(rows, "137-Cs")
    per_decay, branches = data.get((55, 137), (None, []))
    if cs and per_decay:
        est = FullEstimate(solver, cs, cs.e0)
        means, _ = run_solver(solver, 55, 56, 137, [(514.03, 94.7)], ["auto"])
        gs = next(b for b in branches if abs(b[0] - cs.e0) < 3.0)
        main = next(b for b in branches if abs(b[0] - 514.03) < 1.0)
        total_s = (main[1] * means[0] + gs[1] * est.by_points) / (main[1] + gs[1])
        total_a = (main[1] * means[0] + gs[1] * est.full) / (main[1] + gs[1])
        print(f"  Cs-137 per decay (514.03 keV {main[1]} % auto -> {means[0]:.3f}; 1176 keV {gs[1]} %):")
        print(f"    with the measured 1176 keV shape {total_s:7.3f} keV, ENSDF {per_decay}: "
              f"{100 * (total_s / per_decay - 1):+.2f} %")
        print(f"    with the 1176 keV branch allowed {total_a:7.3f} keV: {100 * (total_a / per_decay - 1):+.2f} %  "
              f"(ENSDF's own branch means: {main[3]} and {gs[3]}, the latter an allowed shape)")
    tl = data.get((81, 204))
    if tl:
        e0, _, kind, mean = tl[1][0]
        unique, _ = run_solver(solver, 81, 82, 204, [(e0, 100)], ["1U"])
        allowed, _ = run_solver(solver, 81, 82, 204, [(e0, 100)], ["allowed"])
        print(f"  Tl-204 {e0} keV ({kind}): unique theory {unique[0]:.3f} keV, allowed {allowed[0]:.3f}, "
              f"ENSDF {mean}: {100 * (unique[0] / mean - 1):+.2f} %")
        z, a = 82, 204
        poly = lambda t: 1.0 - 1.677 * t / 1000.0 + 2.77 * (t / 1000.0) ** 2  # noqa: E731
        f0_s, f0 = mean_energy(z, a, e0, poly), mean_energy(z, a, e0)
        print(f"    the 1967 factor 1 - 1.677 E + 2.77 E^2 (not in the table, theory kept): "
              f"{f0_s * allowed[0] / f0:.3f} keV, {100 * (f0_s * allowed[0] / f0 / mean - 1):+.2f} %")


def fit_p2(rows, solver, nuclide, target, e0):
    """Bisects the p2 coefficient of a PQ row (q2 kept) until the full-correction mean at e0 hits target."""
    row = _row(rows, nuclide)
    if row is None or row.form != "PQ":
        sys.exit(f"no PQ row for {nuclide}")
    means, points = run_solver(solver, row.z, row.z_daughter, row.a, [(e0, 100)], ["allowed"])

    def full_mean(k):
        shape = lambda t: (lambda w, p, q: row.coeffs.get("q2", 1.0) * q * q + k * p * p)(*kinematics(t, e0))  # noqa
        return points_mean(points, means[0], e0, shape)

    lo, hi = 0.0, 5.0
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if full_mean(mid) < target else (lo, mid)
    k = 0.5 * (lo + hi)
    print(f"{nuclide}: S = q^2 + k p^2 with k = {k:.6f} gives {full_mean(k):.4f} keV at E0 {e0} keV "
          f"(allowed, every correction: {means[0]:.4f} keV)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--table", default=DEFAULT_TABLE)
    parser.add_argument("--nuclides", default=DEFAULT_NUCLIDES)
    parser.add_argument("--solver", help="sub_Kestrel, for the full-correction estimates")
    parser.add_argument("--fit-p2", nargs=3, metavar=("NUCLIDE", "TARGET_KEV", "E0_KEV"))
    args = parser.parse_args()
    rows = read_table(args.table)
    if args.fit_p2:
        if not args.solver:
            sys.exit("--fit-p2 needs --solver")
        fit_p2(rows, args.solver, args.fit_p2[0], float(args.fit_p2[1]), float(args.fit_p2[2]))
        return 0
    ok = check_rows(rows)
    if args.solver:
        report_solver(rows, args.solver, args.nuclides)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
