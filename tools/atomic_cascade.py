"""The atomic relaxation of inner-shell vacancies, for the nuclide data's Auger and X-ray lines.

A vacancy in the K, L1..L3 or M1..M5 shell of an atom is filled by an X-ray (fluorescence yield
and radiative rates), an Auger electron (Auger yield and Auger rates) or, in the L and M shells, a
Coster-Kronig transition that moves it to a less bound subshell of the same shell. Each X-ray and
Auger emission leaves new vacancies further out (a KL2 X-ray one in L2, a K-L1L3 Auger electron one
in L1 and one in L3), which are followed in turn, K -> L -> M. Vacancies in N and beyond, the
electron of a Coster-Kronig transition and shake-off are left out. Atomic data: Debian's xraylib
(FluorYield, AugerYield, AugerRate, RadRate, LineEnergy, CosKronTransProb, EdgeEnergy).

The relaxation is linear in the vacancies, so the yields of one vacancy per shell (`yields`) give
every data set's lines: emissions = sum over shells of vacancies x yields. See docs/physics.md,
"The atomic cascade", for the method, its assumptions and its accuracy.
"""
import math
import re

import xraylib

# A subshell bound by less than this holds valence electrons: its vacancy is no inner-shell hole
# and is not followed (the M shells of the light elements).
VALENCE_KEV = 0.05

TRACKED = ["K", "L1", "L2", "L3", "M1", "M2", "M3", "M4", "M5"]
_ORDER = {s: i for i, s in enumerate(TRACKED)}

_LINE = re.compile(r"^(K|L[123]|M[1-5])([KLMNOPQ][1-7])_LINE$")
_AUGER = re.compile(r"^(K|L[123]|M[1-5])_([KLMNOPQ][1-7])([KLMNOPQ][1-7])_AUGER$")
_CK = {  # Coster-Kronig: from subshell -> [(xraylib constant, to subshell)]
    "L1": [("FL12_TRANS", "L2"), ("FL13_TRANS", "L3")],
    "L2": [("FL23_TRANS", "L3")],
    "M1": [("FM12_TRANS", "M2"), ("FM13_TRANS", "M3"), ("FM14_TRANS", "M4"), ("FM15_TRANS", "M5")],
    "M2": [("FM23_TRANS", "M3"), ("FM24_TRANS", "M4"), ("FM25_TRANS", "M5")],
    "M3": [("FM34_TRANS", "M4"), ("FM35_TRANS", "M5")],
    "M4": [("FM45_TRANS", "M5")],
}


def _table(pattern):
    out = {}
    for name in dir(xraylib):
        m = pattern.match(name)
        if m:
            out.setdefault(m.group(1), []).append((getattr(xraylib, name), m.groups()[1:]))
    for rows in out.values():
        rows.sort()
    return out


RADIATIVE = _table(_LINE)  # shell -> [(constant, (final subshell,))]
AUGER = _table(_AUGER)  # shell -> [(constant, (subshell B, subshell C))]


def _safe(function, *args):
    try:
        value = function(*args)
    except ValueError:
        return None
    return value if isinstance(value, float) and math.isfinite(value) else None


def edge(z, shell):
    """Binding energy (keV) of a subshell in element z; 0 where xraylib has none."""
    value = _safe(xraylib.EdgeEnergy, z, getattr(xraylib, shell + "_SHELL"))
    return value if value and value > 0 else 0.0


def _final_state_edge(z, shell):
    """A hole's binding in the final two-hole state: the mean of elements z and z + 1 (the
    'Z + 1/2' rule), which corrects E(A) - E(B) - E(C) for the extra binding the first hole gives
    the second. Element z alone where z + 1 has no value."""
    here, next_one = edge(z, shell), edge(z + 1, shell)
    return 0.5 * (here + next_one) if next_one > 0 else here


def _mean_outer_edge(z, letter):
    count = {"L": 3, "M": 5, "N": 7}[letter]
    edges = [edge(z, f"{letter}{i}") for i in range(1, count + 1)]
    edges = [e for e in edges if e > 0]
    return sum(edges) / len(edges) if edges else 0.0


def x_ray_label(shell, final):
    """The group an X-ray line belongs to: Ka1, Ka2, Ka3, Kb1, Kb3, Kb5, Kb2 (N), KO (O and beyond);
    Ll, La, Ln, Lb, Lg (Siegbahn's groups of the L lines); M."""
    if shell == "K":
        return {"L1": "Ka3", "L2": "Ka2", "L3": "Ka1", "M1": "Kb3", "M2": "Kb3", "M3": "Kb1",
                "M4": "Kb5", "M5": "Kb5"}.get(final, "Kb2" if final[0] == "N" else "KO")
    if shell[0] == "L":
        if shell == "L3" and final == "M1":
            return "Ll"
        if shell == "L3" and final in ("M4", "M5"):
            return "La"
        if shell == "L2" and final == "M1":
            return "Ln"
        if shell == "L1" or final[0] == "M" or shell == "L3":
            return "Lb"
        return "Lg"
    return "M"


def auger_label(shell, b, c):
    """KLL, KLX, KXY (X, Y: M and beyond); LMM, LMX, LXY (X, Y: N and beyond); M."""
    if shell == "K":
        inner = "L"
    elif shell[0] == "L":
        inner = "M"
    else:
        return "M"
    count = (b[0] == inner) + (c[0] == inner)
    return shell[0] + {2: inner + inner, 1: inner + "X", 0: "XY"}[count]


def _normalised(steps):
    """Every vacancy ends in one of its steps. xraylib's yields of a subshell add up to 1 within
    1e-12, save L1 of a few heavy elements (0.99) and M1 of a few (up to 1.10): scaled to 1."""
    total = sum(step[0] for step in steps)
    return [(step[0] / total,) + tuple(step[1:]) for step in steps] if total > 0 else []


class Atom:
    """The relaxation of one element's vacancies, each shell's yields computed once."""

    def __init__(self, z):
        self.z = z
        self._yields = {}

    def has_data(self):
        """Whether xraylib has the K shell's fluorescence yield for this element (Z 3-99)."""
        return _safe(xraylib.FluorYield, self.z, xraylib.K_SHELL) is not None

    def _steps(self, shell):
        """What one vacancy in `shell` turns into: [(probability, kind, label, energy keV or None,
        [new vacancies])]. Kind is 'X', 'A' or 'CK'. Empty where xraylib knows nothing of the shell."""
        z = self.z
        code = getattr(xraylib, shell + "_SHELL")
        if edge(z, shell) < VALENCE_KEV:
            return []
        omega = _safe(xraylib.FluorYield, z, code)
        if omega is None:
            if shell[0] != "M":
                return []  # K or L without yields (the lightest atoms): not followed
            omega = 0.0
        steps = []
        # Radiative: the rates share the fluorescence yield.
        lines = [(rate, final, const) for const, (final,) in RADIATIVE.get(shell, [])
                 for rate in [_safe(xraylib.RadRate, z, const)] if rate and rate > 0]
        total = sum(r for r, _, _ in lines)
        if omega > 0 and total > 0:
            for rate, final, const in lines:
                energy = _safe(xraylib.LineEnergy, z, const)
                if not energy or energy <= 0:
                    energy = edge(z, shell) - edge(z, final)
                if final[0] == shell[0]:
                    # Within the shell (L1-L3: 0.05 % of Ba's L1 vacancies, 1.5 % of Cf's): the
                    # vacancy moves as in a Coster-Kronig transition; the photon is left out.
                    steps.append((omega * rate / total, "CK", None, None, [final]))
                    continue
                if energy <= 0:
                    continue
                steps.append((omega * rate / total, "X", x_ray_label(shell, final), energy,
                              [final] if final in _ORDER else []))
        # Coster-Kronig: the vacancy moves within the shell; its electron and the outer vacancy
        # are left out.
        ck_total = 0.0
        for name, target in _CK.get(shell, []):
            f = _safe(xraylib.CosKronTransProb, z, getattr(xraylib, name))
            if f and f > 0:
                ck_total += f
                steps.append((f, "CK", None, None, [target]))
        auger = _safe(xraylib.AugerYield, z, code)
        if auger is None or auger < 0:
            auger = max(0.0, 1.0 - omega - ck_total)
        if auger <= 0:
            return _normalised(steps)
        transitions = [(rate, b, c) for const, (b, c) in AUGER.get(shell, [])
                       for rate in [_safe(xraylib.AugerRate, z, const)] if rate and rate > 0]
        e_a = edge(z, shell)
        kept = []
        for rate, b, c in transitions:
            energy = e_a - _final_state_edge(z, b) - _final_state_edge(z, c)
            if energy > 0:
                kept.append((rate, b, c, energy))
        total = sum(r for r, *_ in kept)
        if total > 0:
            for rate, b, c, energy in kept:
                steps.append((auger * rate / total, "A", auger_label(shell, b, c), energy,
                              [s for s in (b, c) if s in _ORDER]))
        else:
            # No rates (the M shells of most elements, the K shell of the lightest): one group at
            # the vacancy's binding less two holes in the next shell out, which is not followed.
            outer = {"K": "L", "L": "M", "M": "N"}[shell[0]]
            energy = e_a - 2.0 * _mean_outer_edge(z, outer)
            steps.append((auger, "A", auger_label(shell, outer + "1", outer + "1"),
                          energy if energy > 0 else e_a, []))
        return _normalised(steps)

    def step(self, shell):
        """The first step of one vacancy in `shell`: ({(kind, label): count} of what it emits,
        {subshell: count} of the vacancies it leaves in the followed shells). Coster-Kronig
        transitions count as moving the vacancy."""
        emitted, left = {}, {}
        for probability, kind, label, _, vacancies in self._steps(shell):
            if kind != "CK":
                emitted[(kind, label)] = emitted.get((kind, label), 0.0) + probability
            for v in vacancies:
                left[v] = left.get(v, 0.0) + probability
        return emitted, left

    def yields(self, shell):
        """Emissions of one vacancy in `shell`, followed to the end: {(kind, label): [count,
        count x energy]}, kind 'A' (Auger electron) or 'X' (X-ray)."""
        if shell not in self._yields:
            out = {}
            for probability, kind, label, energy, vacancies in self._steps(shell):
                if kind != "CK":
                    row = out.setdefault((kind, label), [0.0, 0.0])
                    row[0] += probability
                    row[1] += probability * energy
                for v in vacancies:
                    for key, (count, weighted) in self.yields(v).items():
                        row = out.setdefault(key, [0.0, 0.0])
                        row[0] += probability * count
                        row[1] += probability * weighted
            self._yields[shell] = out
        return self._yields[shell]


_ATOMS = {}


def atom(z):
    if z not in _ATOMS:
        _ATOMS[z] = Atom(z)
    return _ATOMS[z]


# How the vacancies of a shell the evaluation names are shared among its subshells. Electron
# capture takes s electrons (L1, M1; L2 and M2 capture, a few per cent, are not separated).
# Conversion: ENSDF gives only the shell. A magnetic transition converts mostly in the s
# subshell; an electric one, or one of unknown multipolarity, is shared by the subshells'
# electron counts (2:2:4, 2:2:4:4:6). Each L subshell's vacancy ends as an X-ray at nearly the
# same rate (docs/physics.md), so the split moves the L lines' energies, hardly their counts.
CAPTURE_SPLIT = {"K": {"K": 1.0}, "L": {"L1": 1.0}, "M": {"M1": 1.0}}
_ELECTRIC = {"K": {"K": 1.0}, "L": {"L1": 0.25, "L2": 0.25, "L3": 0.5},
             "M": {"M1": 2 / 18, "M2": 2 / 18, "M3": 4 / 18, "M4": 4 / 18, "M5": 6 / 18}}
_MAGNETIC = {"K": {"K": 1.0}, "L": {"L1": 1.0}, "M": {"M1": 1.0}}


def conversion_split(shell, multipolarity):
    """Subshell shares of a conversion line's vacancies, by the transition's multipolarity."""
    if shell not in _ELECTRIC:
        return {}  # N and beyond: not followed
    text = (multipolarity or "").strip("[]() ")
    return (_MAGNETIC if text.startswith("M") else _ELECTRIC)[shell]
