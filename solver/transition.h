#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "translations/local_text.h"

// The β transition as a sheet states it (the decaying nucleus and its mode) and the shape a
// branch is computed with: the words the physics shares with the evaluated data (data/) and the
// file formats (formats/). Header only, so those rooms use them without linking the physics.
namespace kestrel {

// β− and β+ are the modes of a β transition (the physics knows no other); a data set may also be
// an α decay, whose electrons and photons are all discrete lines.
enum class DecayMode { BetaMinus, BetaPlus, Alpha };

// "beta-", "beta+", "alpha": the word files and the command line use.
constexpr const char* decayModeCode(DecayMode mode) {
    switch (mode) {
    case DecayMode::BetaPlus: return "beta+";
    case DecayMode::Alpha: return "alpha";
    case DecayMode::BetaMinus: break;
    }
    return "beta-";
}

// The decaying system as the input sheet gives it. Z values are whole numbers; the
// daughter fixes the mode (parent + 1: beta-minus, parent - 1: beta-plus).
struct Transition {
    int parentZ = 0;
    int daughterZ = 0;
    int massNumber = 0;
    bool operator==(const Transition&) const = default;
};

// Range the correction tables cover: daughter Z 1..100 (charge-shape fit) and a parent
// with at least one proton (screening and isovector terms need an atom).
inline constexpr int kMaxDaughterZ = 100;
inline constexpr int kMaxMassNumber = 300;

// Why a transition cannot be computed, and which of its numbers is at fault.
struct TransitionFault {
    enum class Field { ParentZ, DaughterZ, MassNumber };
    Field field = Field::DaughterZ;
    LocalText reason;  // for the user
};

inline LocalText transitionText(const char* source, std::vector<std::string> values = {}) {
    return {"Transition", source, std::move(values)};
}

// Empty when the transition is usable, otherwise why.
inline std::optional<TransitionFault> transitionFault(const Transition& t) {
    using Field = TransitionFault::Field;
    if (t.daughterZ != t.parentZ + 1 && t.daughterZ != t.parentZ - 1)
        return TransitionFault{Field::DaughterZ,
                               transitionText(QT_TRANSLATE_NOOP(
                                   "Transition", "娘核の原子番号 Zd は親核の Z + 1 (β−) か Z − 1 (β+) にして下さい"))};
    if (t.parentZ < 1)
        return TransitionFault{Field::ParentZ,
                               transitionText(QT_TRANSLATE_NOOP("Transition", "親核の原子番号 Z は 1 以上にして下さい"))};
    if (t.daughterZ < 1 || t.daughterZ > kMaxDaughterZ)
        return TransitionFault{
            Field::DaughterZ,
            transitionText(QT_TRANSLATE_NOOP("Transition", "娘核の原子番号 Zd は 1 から %1 までにして下さい"),
                           {std::to_string(kMaxDaughterZ)})};
    if (t.massNumber < t.parentZ || t.massNumber < t.daughterZ || t.massNumber > kMaxMassNumber)
        return TransitionFault{
            Field::MassNumber,
            transitionText(QT_TRANSLATE_NOOP("Transition", "質量数 A は %1 (Z と Zd の大きい方) 以上 %2 以下にして下さい"),
                           {std::to_string(std::max(t.parentZ, t.daughterZ)), std::to_string(kMaxMassNumber)})};
    return std::nullopt;
}

// Whether the correction tables cover the transition.
inline bool isComputable(const Transition& t) { return !transitionFault(t); }

constexpr DecayMode decayMode(const Transition& t) {
    return t.daughterZ > t.parentZ ? DecayMode::BetaMinus : DecayMode::BetaPlus;
}

// The allowed shape, a unique forbidden one of order 1..4 (1U..4U; unique_shape.h), or the
// allowed shape times a measured shape factor (measured_shape.h), which the branch then carries.
enum class BetaShape { Allowed, Unique1, Unique2, Unique3, Unique4, Measured };

// L = n + 1 of a unique shape; 1 for the allowed one and a measured factor.
constexpr int spinChange(BetaShape shape) {
    switch (shape) {
    case BetaShape::Unique1: return 2;
    case BetaShape::Unique2: return 3;
    case BetaShape::Unique3: return 4;
    case BetaShape::Unique4: return 5;
    case BetaShape::Allowed:
    case BetaShape::Measured: break;
    }
    return 1;
}

// "allowed", "1U" .. "4U", "measured".
constexpr const char* shapeCode(BetaShape shape) {
    switch (shape) {
    case BetaShape::Unique1: return "1U";
    case BetaShape::Unique2: return "2U";
    case BetaShape::Unique3: return "3U";
    case BetaShape::Unique4: return "4U";
    case BetaShape::Measured: return "measured";
    case BetaShape::Allowed: break;
    }
    return "allowed";
}

// Where a branch's shape comes from when nothing sets it: the published measured shape factors
// before the evaluated type (the default), or the evaluated type alone, as the evaluations compute
// their mean energies (non-unique branches allowed, unique ones with the unique theory).
enum class ShapePolicy { Measured, Evaluation };

constexpr const char* shapePolicyCode(ShapePolicy policy) {
    return policy == ShapePolicy::Evaluation ? "evaluation" : "measured";
}

// What a discrete line of a decay emits: a conversion or Auger electron, or a photon (an X-ray
// after a vacancy, a γ ray of the nucleus). Only electrons enter the electron spectrum.
enum class LineKind { Conversion, Auger, XRay, Gamma };

constexpr bool emitsElectron(LineKind kind) { return kind == LineKind::Conversion || kind == LineKind::Auger; }

// "ce", "auger", "xray", "gamma": the word files use for a kind.
constexpr const char* lineKindCode(LineKind kind) {
    switch (kind) {
    case LineKind::Auger: return "auger";
    case LineKind::XRay: return "xray";
    case LineKind::Gamma: return "gamma";
    case LineKind::Conversion: break;
    }
    return "ce";
}

}  // namespace kestrel
