/*
 * Reads the measured shape factor table into rows and refuses the whole text at the first faulty
 * line, giving that line's number and a reason from the "MeasuredShapes" context. Parser::run cuts
 * the text into lines and hands each to row. row splits a line on '|', checks the fields in order,
 * reads the factor and its uncertainties, tests that the factor stays positive, refuses a second
 * row for a branch already kept and recomputes the check value before appending. The public
 * functions locate the file with findDataFile, read it whole through readNuclideDataFile and turn
 * a refusal into a path-and-line message.
 */
#include "data/measured_shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "data/branch_recognition.h"
#include "limits/input_limits.h"
#include "solver/corrections.h"
#include "solver/nucleus.h"
#include "solver/unique_shape.h"

namespace kestrel {
namespace {

constexpr std::size_t kFieldCount = 14;
// A row's check value is written with ten figures from tools/measured_shape_means.py, whose
// electron mass (CODATA 2018) differs from the solver's by 1e-7 relative; a typo in a coefficient
// moves it by far more.
constexpr double kCheckTolerance = 1e-6;
// Polynomial factors are checked at this many energies from 0 to the highest matching end point.
constexpr int kPositivitySamples = 200;

// Only space and tab count as blanks. run strips a trailing '\r' before trimming, so that
// character never reaches a field.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The whole text must be consumed: "12a", " 12" and "+12" fail, "-3" reads. A value out of int's
// range gives result_out_of_range and so false.
bool toInt(std::string_view s, int& value) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// Unlike nuclide_data's toNumber, negative values pass here. from_chars accepts "inf" and "nan",
// which the isfinite test then refuses.
bool toNumber(std::string_view s, double& value) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// The blank-separated words of a field.
std::vector<std::string_view> words(std::string_view s) {
    // Runs of blanks produce no empty words, so a field that is empty or all blanks gives an empty
    // vector.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

struct FormName {
    std::string_view name;
    ShapeFactorForm form;
};
// factor matches these names exactly and case-sensitively with a linear search.
constexpr FormName kForms[] = {{"POLY_E", ShapeFactorForm::KineticPolynomial},
                               {"POLY_W", ShapeFactorForm::TotalEnergyPolynomial},
                               {"PQ", ShapeFactorForm::MomentumSquares}};

// Where a key's value goes in the factor; null when the form has no such key.
double* coefficientSlot(MeasuredShapeFactor& f, std::string_view key) {
    // PQ takes exactly these three keys. The polynomial forms take "k" followed by a whole power.
    if (f.form == ShapeFactorForm::MomentumSquares) {
        if (key == "q2") return &f.neutrinoSquared;
        if (key == "p2") return &f.momentumSquared;
        if (key == "l2p2") return &f.lambda2MomentumSquared;
        return nullptr;
    }
    int power = 0;
    // toInt accepts a sign, so "k-1" reads as power -1 and is then judged against the form's
    // range. A bare "k" fails the size test.
    if (key.size() < 2 || key.front() != 'k' || !toInt(key.substr(1), power)) return nullptr;
    // 1/E would diverge at E = 0.
    const int lowest = f.form == ShapeFactorForm::KineticPolynomial ? 0 : MeasuredShapeFactor::kLowestPower;
    if (power < lowest || power > MeasuredShapeFactor::kHighestPower) return nullptr;
    // Slot 0 holds the lowest power any form allows, so a power p sits at index p - kLowestPower
    // for both polynomial forms.
    return &f.power[static_cast<std::size_t>(power - MeasuredShapeFactor::kLowestPower)];
}

// A coefficient as published: a plain number, or a plain decimal with its 1σ in the last digits in
// parentheses ("-0.4363(37)": -0.4363 and 0.0037). Null when it reads, otherwise why not.
const char* coefficientValue(std::string_view text, double& value, double& sigma) {
    // A plain number leaves sigma at 0, which factor treats as a coefficient fixed by the authors.
    sigma = 0.0;
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) {
        if (!toNumber(text, value)) return QT_TRANSLATE_NOOP("MeasuredShapes", "係数の値が有限の数ではありません");
        return nullptr;
    }
    // For "-0.4363(37)", number is "-0.4363" and digits is "37)".
    const std::string_view number = text.substr(0, open);
    const std::string_view digits = text.substr(open + 1, text.size() - open - 1);
    if (digits.size() < 2 || digits.back() != ')')
        return QT_TRANSLATE_NOOP("MeasuredShapes", "係数の不確かさが末尾の括弧内の数字になっていません");
    const std::string_view inside = digits.substr(0, digits.size() - 1);
    if (inside.find_first_not_of("0123456789") != std::string_view::npos)
        return QT_TRANSLATE_NOOP("MeasuredShapes", "係数の不確かさが末尾の括弧内の数字になっていません");
    // An exponent is refused because the parenthesised digits count in the last written decimal
    // place, which "1.2e-3(4)" leaves unclear.
    if (number.find_first_of("eE") != std::string_view::npos || !toNumber(number, value))
        return QT_TRANSLATE_NOOP("MeasuredShapes", "不確かさを付けた係数の値が指数なしの小数ではありません");
    double last = 0.0;
    if (!toNumber(inside, last) || !(last > 0.0)) return QT_TRANSLATE_NOOP("MeasuredShapes", "係数の不確かさが 0 より大きくありません");
    // For "-0.4363" there are 4 decimals, so sigma = 37 × 10^-4 = 0.0037. For "12(3)" there are 0
    // decimals and sigma = 3.
    const std::size_t point = number.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : number.size() - point - 1;
    sigma = last * std::pow(10.0, -static_cast<double>(decimals));
    return nullptr;
}

// A polynomial's factor at kinetic energy T (keV), the electron's variables as the physics has them.
double polynomialAt(const MeasuredShapeFactor& f, double kineticKeV) {
    // w and p are in electron-mass units. For T equal to the electron mass, w = 2 and p = sqrt(3).
    // The trailing zeros are fine because positive returns before sampling a PQ factor, so only
    // polynomial forms get here.
    const double w = 1.0 + kineticKeV / constants::kElectronMassKeV;
    const double p =
        std::sqrt(kineticKeV * (kineticKeV + 2.0 * constants::kElectronMassKeV)) / constants::kElectronMassKeV;
    return measuredShapeFactor(f, w, p, 0.0, 0.0);
}

using Result = std::variant<MeasuredShapeTable, NuclideTableError>;

// A reason for refusing the table: the checks below return source texts of this context.
LocalText shapesText(const char* source) { return {"MeasuredShapes", source, {}, {}}; }

// table_ grows row by row, so the duplicate test in row sees only the rows above the current line.
// run is meant to be called once per Parser.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Result run() {
        int number = 0;
        std::size_t position = 0;
        while (position < text_.size()) {
            // With no final '\n', find gives npos, min clips it to the text's end, and position
            // then passes the size, which ends the loop.
            const std::size_t end = std::min(text_.find('\n', position), text_.size());
            std::string_view line = text_.substr(position, end - position);
            position = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // The first faulty row stops the reading, so later faults are never reported.
            if (const char* reason = row(number, line)) return NuclideTableError{number, shapesText(reason)};
        }
        // Every row may have passed and the text is still refused when its last line lacks a line
        // end. The error names that last line.
        if (!text_.empty() && text_.back() != '\n')
            return NuclideTableError{
                number, shapesText(QT_TRANSLATE_NOOP("MeasuredShapes", "最後の行が途中で切れています (行末の改行がありません)"))};
        // A text of only comments and blanks is refused at the line after its last one, with the
        // NoDataSets kind.
        if (table_.rows.empty())
            return NuclideTableError{number + 1, shapesText(QT_TRANSLATE_NOOP("MeasuredShapes", "表に行がありません")),
                                     NuclideTableError::Kind::NoDataSets};
        return std::move(table_);
    }

private:
    std::string_view text_;
    MeasuredShapeTable table_;

    // Null when the line is a comment, blank or a sound row (then kept); otherwise why not.
    const char* row(int number, std::string_view line) {
        const std::string_view text = trimmed(line);
        // A '#' counts as a comment only as the first non-blank character.
        if (text.empty() || text.front() == '#') return nullptr;
        std::vector<std::string_view> f;
        // Every '|' starts another field, so a trailing '|' adds an empty fifteenth field and the
        // row is refused.
        for (std::size_t start = 0;;) {
            const std::size_t bar = text.find('|', start);
            f.push_back(trimmed(text.substr(start, bar == std::string_view::npos ? bar : bar - start)));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        if (f.size() != kFieldCount) return QT_TRANSLATE_NOOP("MeasuredShapes", "行には '|' で区切った 14 の項目が要ります");

        MeasuredShapeRow r;
        r.line = number;
        r.nuclide = std::string(f[0]);
        // f[0] is already trimmed, so more than one word means a blank inside the name.
        if (r.nuclide.empty() || words(f[0]).size() != 1)
            return QT_TRANSLATE_NOOP("MeasuredShapes", "核種名がないか、空白を含んでいます");
        int z = 0, a = 0;
        if (!toInt(f[1], z) || !toInt(f[2], a)) return QT_TRANSLATE_NOOP("MeasuredShapes", "Z か A が整数ではありません");
        if (f[3] != "B-" && f[3] != "B+") return QT_TRANSLATE_NOOP("MeasuredShapes", "崩壊形式が B- でも B+ でもありません");
        r.decay = {z, daughterZFor(z, f[3] == "B-"), a};
        if (!isComputable(r.decay)) return QT_TRANSLATE_NOOP("MeasuredShapes", "Z か A が計算できる原子核の範囲外です");
        // The end point is judged in keV here, while energyAboveLimit takes MeV.
        if (!toNumber(f[4], r.endpointKeV) || !(r.endpointKeV > 0.0) || energyAboveLimit(r.endpointKeV / 1000.0))
            return QT_TRANSLATE_NOOP("MeasuredShapes", "端点エネルギーが 0 keV より大きくシートの上限以下の数値ではありません");
        if (!toNumber(f[5], r.levelKeV) || r.levelKeV < 0.0)
            return QT_TRANSLATE_NOOP("MeasuredShapes", "娘核の準位が 0 keV 以上の数値ではありません");
        r.type = std::string(f[6]);
        if (r.type.empty()) return QT_TRANSLATE_NOOP("MeasuredShapes", "遷移の型がありません");
        // factor must follow the end point, which its positivity test samples up to. check must
        // precede checkHolds, which uses the three values it fills.
        if (const char* reason = factor(f[7], f[8], r)) return reason;
        if (const char* reason = check(f[9], r)) return reason;
        r.status = std::string(f[10]);
        if (r.status != "VERIFIED" && r.status != "SECONDARY" && r.status != "FIT")
            return QT_TRANSLATE_NOOP("MeasuredShapes", "状態が VERIFIED, SECONDARY, FIT のどれでもありません");
        r.reference = std::string(f[11]);
        r.where = std::string(f[12]);
        r.notes = std::string(f[13]);
        if (r.reference.empty() || r.where.empty()) return QT_TRANSLATE_NOOP("MeasuredShapes", "文献かその中の箇所がありません");
        // The later of two matching rows is the one reported, since only earlier rows are
        // compared.
        for (const MeasuredShapeRow& other : table_.rows)
            if (other.decay == r.decay && endpointsMatch(r.endpointKeV, other.endpointKeV))
                return QT_TRANSLATE_NOOP("MeasuredShapes", "前の行と同じ分岐の行がもう 1 つあります (同じ核種で、端点エネルギーが許容差以内)");
        // checkHolds runs last, once every field it needs has been read.
        if (const char* reason = checkHolds(r)) return reason;
        table_.rows.push_back(std::move(r));
        return nullptr;
    }

    static const char* factor(std::string_view formText, std::string_view coefficients, MeasuredShapeRow& r) {
        const auto known =
            std::find_if(std::begin(kForms), std::end(kForms), [&](const FormName& f) { return f.name == formText; });
        if (known == std::end(kForms))
            return QT_TRANSLATE_NOOP("MeasuredShapes", "シェイプファクターの式が POLY_E, POLY_W, PQ のどれでもありません");
        MeasuredShapeFactor& f = r.factor;
        f.form = known->form;
        // sigma has the same form, so coefficientSlot maps every key accepted for f to a slot in
        // sigma as well.
        MeasuredShapeFactor sigma{f.form};
        bool anySigma = false;
        // These views point into the table text, which outlives this call.
        std::vector<std::string_view> seen;
        for (std::string_view token : words(coefficients)) {
            const std::size_t equals = token.find('=');
            if (equals == std::string_view::npos) return QT_TRANSLATE_NOOP("MeasuredShapes", "係数が key=value の形ではありません");
            const std::string_view key = token.substr(0, equals);
            double* slot = coefficientSlot(f, key);
            if (!slot) return QT_TRANSLATE_NOOP("MeasuredShapes", "係数のキーがその式のものではありません");
            if (std::find(seen.begin(), seen.end(), key) != seen.end())
                return QT_TRANSLATE_NOOP("MeasuredShapes", "同じ係数のキーが 2 度あります");
            seen.push_back(key);
            double* sigmaSlot = coefficientSlot(sigma, key);
            if (const char* reason = coefficientValue(token.substr(equals + 1), *slot, *sigmaSlot)) return reason;
            anySigma = anySigma || *sigmaSlot > 0.0;
        }
        const MeasuredShapeFactor none{f.form};
        // A row must name at least one nonzero coefficient. An all-zero factor would equal a
        // default-constructed one of the same form.
        if (f == none) return QT_TRANSLATE_NOOP("MeasuredShapes", "0 でない係数がありません");
        // factorSigma stays empty when every coefficient was a plain number.
        if (anySigma) r.factorSigma = sigma;
        // The factor itself, then with each coefficient moved by its uncertainty either way: the
        // uncertainty's propagation computes with such factors.
        if (const char* reason = positive(f, r.endpointKeV)) return reason;
        const std::array<double*, 9> values = coefficientsOf(f);
        const std::array<double*, 9> sigmas = coefficientsOf(sigma);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Coefficients without an uncertainty are not moved. Each uncertain one is moved
            // alone, once each way, so n uncertain coefficients give 2n positivity tests.
            if (*sigmas[i] == 0.0) continue;
            for (double direction : {-1.0, 1.0}) {
                MeasuredShapeFactor moved = f;
                *coefficientsOf(moved)[i] += direction * *sigmas[i];
                if (positive(moved, r.endpointKeV))
                    return QT_TRANSLATE_NOOP("MeasuredShapes", "係数を不確かさだけ動かすと、シェイプファクターが 0 から端点まで正でなくなります");
            }
        }
        return nullptr;
    }

    // Null when the factor is positive from 0 to the highest end point a sheet's branch can have and
    // still match the row (a polynomial sampled there; PQ: no coefficient below 0).
    static const char* positive(const MeasuredShapeFactor& f, double endpointKeV) {
        if (f.form == ShapeFactorForm::MomentumSquares) {
            // A PQ factor is judged only by the signs of its three coefficients.
            if (f.neutrinoSquared < 0.0 || f.momentumSquared < 0.0 || f.lambda2MomentumSquared < 0.0)
                return QT_TRANSLATE_NOOP("MeasuredShapes", "PQ の係数が負です");
            return nullptr;
        }
        // The sampling reaches past the row's own end point by the recognition tolerance, so any
        // branch matched to this row stays within the tested range.
        const double upperKeV = endpointKeV + endpointToleranceKeV(endpointKeV);
        // That makes 201 samples with both ends included. For an upper bound of 1000 keV, they
        // fall 5 keV apart from 0 to 1000.
        for (int i = 0; i <= kPositivitySamples; ++i) {
            const double s = polynomialAt(f, upperKeV * i / kPositivitySamples);
            // The negated comparison also catches NaN, and isfinite catches infinities.
            if (!(s > 0.0) || !std::isfinite(s))
                return QT_TRANSLATE_NOOP("MeasuredShapes", "シェイプファクターが 0 から端点まで正ではありません");
        }
        return nullptr;
    }

    // The row's factor must give its own check value S(Ea) / S(Eb), as the solver computes S:
    // lambda_2 the bare F1 / F0 of the row's nucleus (unique_shape.h), which only PQ rows with an
    // l2p2 term need.
    static const char* checkHolds(const MeasuredShapeRow& r) {
        // endpointW - e.total below is the total energy left to the neutrino at each electron
        // energy.
        const double endpointW = totalEnergyFromKeV(r.endpointKeV);
        std::optional<NuclearConstants> nucleus;
        std::optional<UniqueShapeConstants> unique;
        if (r.factor.needsLambda2()) {
            nucleus = makeNuclearConstants(r.decay);
            unique.emplace(*nucleus, 2);
        }
        const auto factorAt = [&](double keV) {
            const Electron e = electronFromKineticKeV(keV);
            // The array is zero-filled, so without unique constants the lambda[1] passed on is 0.
            std::array<double, kMaxUniqueL> lambda{};
            if (unique) unique->lambdas(*nucleus, e, lambda);
            return measuredShapeFactor(r.factor, e.total, e.momentum, endpointW - e.total, lambda[1]);
        };
        const double below = factorAt(r.check[1]);
        const double ratio = factorAt(r.check[0]) / below;
        // The test is relative. A stored 1.2345678901 against a computed 1.2345690 differs by
        // about 9e-7 and passes. A zero stored ratio or a zero S(Eb) yields inf or NaN, and the
        // negated comparisons refuse both.
        if (!(below > 0.0) || !(std::abs(ratio / r.check[2] - 1.0) <= kCheckTolerance))
            return QT_TRANSLATE_NOOP("MeasuredShapes", "シェイプファクターが行の検査値を与えません (係数か検査値が誤っています)");
        return nullptr;
    }

    static const char* check(std::string_view text, MeasuredShapeRow& r) {
        const auto w = words(text);
        if (w.size() != 3 || !toNumber(w[0], r.check[0]) || !toNumber(w[1], r.check[1]) || !toNumber(w[2], r.check[2]))
            return QT_TRANSLATE_NOOP("MeasuredShapes", "検査値が 3 つの数値ではありません");
        // Only the two energies are range-checked here. The ratio itself is judged by checkHolds.
        for (double keV : {r.check[0], r.check[1]})
            if (keV < 0.0 || keV > r.endpointKeV)
                return QT_TRANSLATE_NOOP("MeasuredShapes", "検査値のエネルギーが 0 から端点までの範囲外です");
        return nullptr;
    }
};

}  // namespace

std::variant<MeasuredShapeTable, NuclideTableError> parseMeasuredShapeTable(std::string_view text) {
    return Parser(text).run();
}

std::variant<MeasuredShapeTable, NuclideTableError> readMeasuredShapeTable(const std::string& path) {
    auto text = readNuclideDataFile(path);
    if (auto* error = std::get_if<NuclideTableError>(&text)) {
        if (error->kind == NuclideTableError::Kind::Unreadable)
            error->reason = shapesText(QT_TRANSLATE_NOOP("MeasuredShapes", "実測シェイプファクターの表を読めません"));
        return *error;
    }
    return parseMeasuredShapeTable(std::get<std::string>(text));
}

std::optional<std::string> findMeasuredShapeFile(const std::string& executableFolder) {
    return findDataFile(executableFolder, kMeasuredShapesFileName);
}

// There are three outcomes: an empty optional when no file is found, a message when the file is
// refused, and the table otherwise.
std::variant<std::optional<MeasuredShapeTable>, LocalText> measuredShapesBeside(const std::string& executableFolder) {
    const auto path = findMeasuredShapeFile(executableFolder);
    // findDataFile falls back to a path that merely exists. Such a non-regular file reaches
    // readNuclideDataFile and comes back here as a message, not as "no file".
    if (!path) return std::optional<MeasuredShapeTable>();
    auto read = readMeasuredShapeTable(*path);
    if (auto* error = std::get_if<NuclideTableError>(&read)) return describeNuclideTableError(*path, *error);
    return std::optional<MeasuredShapeTable>(std::get<MeasuredShapeTable>(std::move(read)));
}

std::string elementFirstName(std::string_view nuclide) {
    // Only the first dash counts: "99m-Tc" gives mass "99m" and "Tc-99m". A name with no dash, or
    // with a dash first or last, is returned unchanged.
    const std::size_t dash = nuclide.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == nuclide.size()) return std::string(nuclide);
    const std::string_view mass = nuclide.substr(0, dash);
    return std::string(nuclide.substr(dash + 1)) + "-" + std::string(mass);
}

}  // namespace kestrel
