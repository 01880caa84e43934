#pragma once
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/branch_recognition.h"
#include "solver/beta_emission.h"
#include "solver/transition.h"

// The one model of a decay: a nuclide's whole emission as it is computed, from a typed sheet, a
// sheet the library filled (with the rows it adds beyond the sheet) or a data set of the library.
// The solver, the results panel and its copy, the plot, every export and the command line take it,
// so the same nuclide gives the same numbers on every road.
namespace kestrel {

// A number's 1σ uncertainty where it is not known.
inline constexpr double kUnknownSigma = std::numeric_limits<double>::quiet_NaN();
inline bool isKnown(double sigma) { return std::isfinite(sigma); }

// Where a row of the decay stands: in the sheet's fields, or among the rows the library adds beyond
// them (weaker branches, further lines, the atomic lines).
enum class RowOrigin { Sheet, Library };

// The normalisation of one data set's intensities, as relative 1σ: what moves all its rows together
// (NB every β branch, NR every γ, conversion, Auger and X-ray line, BR every row). NaN where unknown.
struct Normalisation {
    double branchesRelSigma = kUnknownSigma;  // dNB / NB
    double linesRelSigma = kUnknownSigma;  // dNR / NR
    double modeRelSigma = kUnknownSigma;  // dBR / BR
    bool operator==(const Normalisation&) const = default;
};

struct DecayBranch {
    double endpointMeV = 0.0;  // as written: the sheet's MeV, the data's keV shifted (514.03 keV: 0.51403)
    double ratioPercent = 0.0;  // % per decay of the nuclide
    RecognisedBranch shape;  // the shape, where it came from, and the nucleus whose charge computes it
    RowOrigin origin = RowOrigin::Sheet;
    std::string source;  // the library's data set it comes from (a daughter in a chain); empty for a typed row
    // 1σ, NaN where unknown: the end point's, and the ratio's own part (the data set's normalisation
    // apart, in the model's normalisations[normalisation], -1 for none).
    double endpointSigmaMeV = kUnknownSigma;
    double ratioSigmaPercent = kUnknownSigma;
    int normalisation = -1;
    // The decay of the data set it comes from, where the sheet's nucleus would not find it (a
    // chain's further members): its shape and charge are recognised from that one.
    std::optional<Transition> dataNucleus;
};

struct DecayLine {
    LineKind kind = LineKind::Conversion;
    std::string source;  // the data set that emits it (a daughter in a chain); empty: the nuclide itself
    std::string label;  // its shell or group ("K", "KLL", "Ka1"); empty where unknown
    double energyMeV = 0.0;
    double ratioPercent = 0.0;
    RowOrigin origin = RowOrigin::Sheet;
    double ratioSigmaPercent = kUnknownSigma;  // the ratio's own part, as a branch's
    int normalisation = -1;

    // "K", "90-Y K": how files and the panel name it.
    std::string name() const { return source.empty() ? label : label.empty() ? source : source + " " + label; }
};

// The physics the user chose; the defaults are the best the program has.
struct PhysicsChoices {
    ShapePolicy shapes = ShapePolicy::Measured;
    bool exchange = true;
    bool isDefault() const { return *this == PhysicsChoices{}; }
    bool operator==(const PhysicsChoices&) const = default;
};

struct DecayModel {
    std::string name;  // as the sheet names it: "137-Cs", "90-Sr+90-Y"
    Transition transition;  // the sheet's nucleus and β mode, with which every branch not set otherwise computes
    DecayMode mode = DecayMode::BetaMinus;  // the decay's own mode: an α data set carries a β stand-in transition
    std::string dataSet;  // the library's data set the rows come from; empty for a typed sheet
    double coveredPercent = kUnknownSigma;  // share of the nuclide's decays the data covers; NaN: not stated
    std::vector<DecayBranch> branches;
    std::vector<DecayLine> lines;
    std::vector<Normalisation> normalisations;  // one per data set the rows come from
    PhysicsChoices choices;

    bool betaMinus() const { return decayMode(transition) == DecayMode::BetaMinus; }
    bool fromLibrary() const { return !dataSet.empty(); }
};

// What the physics computes: every branch with its shape, factor and nucleus, and the lines that
// emit electrons (the spectrum is of electrons; photons stay with the model for the exports).
DecayScheme electronScheme(const DecayModel& decay);

// The shapes of the model's branches as a list, in its order.
std::vector<RecognisedBranch> branchShapes(const DecayModel& decay);

}  // namespace kestrel
