#include "formats/sheet_extension.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "formats/input_sheet.h"
#include "limits/input_limits.h"

namespace kestrel {
namespace {

LocalText fileText(const char* source, std::vector<std::string> values = {}, std::vector<LocalText> nested = {})
{
    return {"SheetFile", source, std::move(values), std::move(nested)};
}

constexpr std::string_view kShapes = "shapes";
constexpr std::string_view kBranches = "branches";
constexpr std::string_view kLines = "lines";
constexpr std::string_view kLineLabels = "line-labels";
constexpr std::string_view kDataSet = "data-set";
constexpr std::string_view kUncertainties = "uncertainties";
constexpr std::string_view kShapePolicy = "shape-policy";
constexpr std::string_view kExchange = "exchange";
// The sections in the order they must come.
constexpr std::array<std::string_view, 8> kSections{kShapes,   kBranches,      kLines,       kLineLabels,
                                                    kDataSet,  kUncertainties, kShapePolicy, kExchange};

constexpr std::string_view kAuto = "auto";
constexpr std::pair<std::string_view, BetaShape> kShapeWords[] = {
    {"allowed", BetaShape::Allowed}, {"1U", BetaShape::Unique1}, {"2U", BetaShape::Unique2},
    {"3U", BetaShape::Unique3},      {"4U", BetaShape::Unique4}, {"measured", BetaShape::Measured}};
constexpr LineKind kLineKinds[] = {LineKind::Conversion, LineKind::Auger, LineKind::XRay, LineKind::Gamma};
constexpr DecayMode kModes[] = {DecayMode::BetaMinus, DecayMode::BetaPlus, DecayMode::Alpha};

// Photons are not drawn on the electron grid; this bound only keeps a slip from passing.
constexpr double kMaxPhotonEnergyMeV = 100.0;
constexpr std::size_t kMaxNameBytes = 64;

// A word of the shapes: auto (empty) or a shape; false when it is neither.
bool shapeNamed(std::string_view word, std::optional<BetaShape>& shape)
{
    shape.reset();
    if (word == kAuto) return true;
    for (const auto& [name, value] : kShapeWords)
        if (word == name) {
            shape = value;
            return true;
        }
    return false;
}

bool isShapeWord(std::string_view word)
{
    std::optional<BetaShape> ignored;
    return shapeNamed(word, ignored);
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    line = trimmed(line);
    while (!line.empty()) {
        std::size_t end = 0;
        while (end < line.size() && !isBlank(line[end])) ++end;
        fields.push_back(line.substr(0, end));
        line = trimmed(line.substr(end));
    }
    return fields;
}

// A data set's name or a line's label: what the nuclide data writes, "-" for none.
std::optional<std::string> nameField(std::string_view field)
{
    if (field == "-") return std::string();
    if (field.empty() || field.size() > kMaxNameBytes) return std::nullopt;
    for (char c : field) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '-' || c == '.' || c == '_';
        if (!plain) return std::nullopt;
    }
    return std::string(field);
}

std::string describe(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "lines" and "branches" as the user reads them in the messages: the section's own word.
std::string sectionName(std::string_view section) { return std::string(section); }

// Looks like a section's header but is not one exactly: "Shapes", "shapes:", "shape", "LINES 3".
bool looksLikeAHeader(std::string_view line)
{
    std::string word;
    for (char c : trimmed(line)) {
        if (isBlank(c)) break;
        word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    while (!word.empty() && word.back() == ':') word.pop_back();
    if (word == "shape") return true;
    for (std::string_view section : kSections)
        if (word == section) return true;
    return false;
}

class ExtensionReader {
public:
    ExtensionReader(LineReader& lines, std::size_t sheetBranches, std::size_t sheetLines)
        : lines_(lines), sheetBranches_(sheetBranches), sheetLines_(sheetLines)
    {}

    std::variant<SheetExtension, LineFault> read()
    {
        std::size_t next = 0;  // the first section still allowed
        bool first = true;
        std::optional<int> firstBlank;
        while (const auto line = lines_.next()) {
            const std::string_view text = trimmed(*line);
            if (text.empty()) {
                if (!firstBlank) firstBlank = lines_.number();
                continue;
            }
            const std::vector<std::string_view> fields = fieldsOf(text);
            std::size_t section = kSections.size();
            for (std::size_t s = 0; s < kSections.size(); ++s)
                if (fields.front() == kSections[s]) section = s;
            if (section == kSections.size()) return refuseStray(text, first);
            if (firstBlank)
                return fault(*firstBlank < lines_.number() && section == 0
                                 ? fileText(QT_TRANSLATE_NOOP(
                                       "SheetFile", "shapes の節は最後の内部転換電子の行のすぐ後に置いて下さい"))
                                 : fileText(QT_TRANSLATE_NOOP("SheetFile", "節と節の間に空行は置けません")));
            if (section < next) {
                if (seen_[section])
                    return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節が 2 回あります。各節は 1 回だけです"),
                                          {sectionName(kSections[section])}));
                return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節は %2 の節より前に置いて下さい"),
                                      {sectionName(kSections[section]), sectionName(kSections[next - 1])}));
            }
            seen_[section] = true;
            next = section + 1;
            first = false;
            if (auto problem = readSection(section, fields)) return *problem;
        }
        return extension_;
    }

private:
    LineFault fault(LocalText reason) const { return {lines_.number(), std::move(reason)}; }

    LineFault refuseStray(std::string_view text, bool first) const
    {
        if (looksLikeAHeader(text))
            return fault(fileText(QT_TRANSLATE_NOOP(
                "SheetFile",
                "節の見出しは shapes, branches, lines, line-labels, data-set, uncertainties, shape-policy, exchange のどれかを、小文字でコロンなしに書いて下さい")));
        if (!first && isShapeWord(text) && lastSection_ == 0)
            return fault(fileText(
                QT_TRANSLATE_NOOP("SheetFile", "β線の分岐より多くのシェイプがあります。shapes の節は β線 1 本につき 1 行です")));
        if (first)
            return fault(fileText(QT_TRANSLATE_NOOP(
                "SheetFile", "内部転換電子の行の後に置けるのは shapes, branches, lines, line-labels, data-set, uncertainties, shape-policy, exchange の節だけです")));
        return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の後に余分な行があります"),
                              {sectionName(kSections[lastSection_])}));
    }

    // The section's header: its word alone, or its word and a count.
    std::optional<LineFault> headerFields(std::size_t section, const std::vector<std::string_view>& fields,
                                          std::size_t expected) const
    {
        if (fields.size() == expected) return std::nullopt;
        return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の見出しの項目数が違います (%2 個が要ります)"),
                              {sectionName(kSections[section]), std::to_string(expected)}));
    }

    std::optional<std::size_t> count(std::string_view field) const
    {
        std::size_t n = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), n);
        if (error != std::errc() || end != field.data() + field.size() || n > kMaxExtraRows) return std::nullopt;
        return n;
    }

    // The next row of a section, split into exactly `expected` fields.
    std::variant<std::vector<std::string_view>, LineFault> row(std::size_t section, std::size_t index,
                                                              std::size_t expected)
    {
        const auto line = lines_.next();
        if (!line)
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目の前でファイルが終わっています"),
                                  {sectionName(kSections[section]), std::to_string(index + 1)}));
        std::vector<std::string_view> fields = fieldsOf(*line);
        if (fields.size() != expected)
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目の項目数が違います (%3 個が要ります)"),
                                  {sectionName(kSections[section]), std::to_string(index + 1), std::to_string(expected)}));
        return fields;
    }

    std::optional<double> number(std::string_view field) const
    {
        double value = 0.0;
        if (!parseNumberLine(field, value)) return std::nullopt;
        return value;
    }

    std::optional<LineFault> notANumber(std::size_t section, std::size_t index, std::string_view field) const
    {
        return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目の「%3」が有限の数ではありません"),
                              {sectionName(kSections[section]), std::to_string(index + 1), std::string(field)}));
    }

    std::optional<LineFault> checkEnergy(std::size_t section, std::size_t index, double energyMeV,
                                         double limitMeV) const
    {
        if (energyMeV > 0.0 && energyMeV <= limitMeV) return std::nullopt;
        return fault(
            fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目のエネルギー %3 MeV は 0 より大きく %4 MeV 以下にして下さい"),
                     {sectionName(kSections[section]), std::to_string(index + 1), describe(energyMeV),
                      limitText(limitMeV, 1)}));
    }

    std::optional<LineFault> checkRatio(std::size_t section, std::size_t index, double ratio) const
    {
        static_assert(kMaxRatioPercent == 1e6, "the message states the bound");
        if (ratio >= 0.0 && ratio <= kMaxRatioPercent) return std::nullopt;
        return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目の放出割合 %3 % は 0 以上 1e6 % 以下にして下さい"),
                              {sectionName(kSections[section]), std::to_string(index + 1), describe(ratio)}));
    }

    std::optional<LineFault> badName(std::size_t section, std::size_t index, std::string_view field) const
    {
        return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目の名前「%3」に使えない文字があります"),
                              {sectionName(kSections[section]), std::to_string(index + 1), std::string(field)}));
    }

    std::optional<LineFault> readSection(std::size_t section, const std::vector<std::string_view>& header)
    {
        lastSection_ = section;
        const std::string_view word = kSections[section];
        if (word == kShapes) return readShapes(header);
        if (word == kLineLabels) return readLineLabels(header);
        if (word == kDataSet) return readDataSet(header);
        if (word == kShapePolicy || word == kExchange) return readChoice(section, header);
        if (word == kUncertainties) return readUncertainties(section, header);
        if (auto problem = headerFields(section, header, 2)) return problem;
        const auto rows = count(header[1]);
        if (!rows)
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の行数は 0 から %2 までの整数にして下さい"),
                                  {sectionName(word), std::to_string(kMaxExtraRows)}));
        if (word == kBranches) {
            extension_.branchesLine = lines_.number();
            return readBranches(section, *rows);
        }
        return readLines(section, *rows);
    }

    std::optional<LineFault> readShapes(const std::vector<std::string_view>& header)
    {
        if (auto problem = headerFields(0, header, 1)) return problem;
        extension_.shapesLine = lines_.number();
        for (std::size_t branch = 1; branch <= sheetBranches_; ++branch) {
            const auto line = lines_.next();
            if (!line)
                return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "β線 %1 本目のシェイプの前でファイルが終わっています"),
                                      {std::to_string(branch)}));
            std::optional<BetaShape> shape;
            if (!shapeNamed(trimmed(*line), shape))
                return fault(fileText(
                    QT_TRANSLATE_NOOP("SheetFile",
                                      "β線 %1 本目のシェイプは auto, allowed, measured, 1U, 2U, 3U, 4U のどれかにして下さい (大文字と小文字も正確に)"),
                    {std::to_string(branch)}));
            extension_.shapes.push_back(shape);
        }
        return std::nullopt;
    }

    std::optional<LineFault> readBranches(std::size_t section, std::size_t rows)
    {
        for (std::size_t i = 0; i < rows; ++i) {
            auto fields = row(section, i, 7);
            if (auto* problem = std::get_if<LineFault>(&fields)) return *problem;
            const auto& f = std::get<std::vector<std::string_view>>(fields);
            const auto energy = number(f[0]);
            if (!energy) return notANumber(section, i, f[0]);
            const auto ratio = number(f[1]);
            if (!ratio) return notANumber(section, i, f[1]);
            if (auto problem = checkEnergy(section, i, *energy, kMaxEnergyMeV)) return problem;
            if (auto problem = checkRatio(section, i, *ratio)) return problem;
            std::optional<BetaShape> shape;
            if (!shapeNamed(f[2], shape))
                return fault(fileText(
                    QT_TRANSLATE_NOOP("SheetFile",
                                      "branches の節の %1 行目のシェイプは auto, allowed, measured, 1U, 2U, 3U, 4U のどれかにして下さい"),
                    {std::to_string(i + 1)}));
            const auto source = nameField(f[3]);
            if (!source) return badName(section, i, f[3]);
            std::optional<Transition> nucleus;
            if (!(f[4] == "-" && f[5] == "-" && f[6] == "-")) {
                int parts[3] = {};
                for (int k = 0; k < 3; ++k) {
                    const std::string_view field = f[static_cast<std::size_t>(4 + k)];
                    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), parts[k]);
                    if (error != std::errc() || end != field.data() + field.size()) return notANumber(section, i, field);
                }
                nucleus = Transition{parts[0], parts[1], parts[2]};
                if (auto problem = transitionFault(*nucleus))
                    return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "branches の節の %1 行目の核: %2"),
                                          {std::to_string(i + 1)}, {problem->reason}));
            }
            extension_.branches.push_back({*energy, *ratio, shape, *source, nucleus});
        }
        return std::nullopt;
    }

    std::optional<LineFault> readLines(std::size_t section, std::size_t rows)
    {
        for (std::size_t i = 0; i < rows; ++i) {
            auto fields = row(section, i, 5);
            if (auto* problem = std::get_if<LineFault>(&fields)) return *problem;
            const auto& f = std::get<std::vector<std::string_view>>(fields);
            ExtraLine line;
            bool known = false;
            for (LineKind kind : kLineKinds)
                if (f[0] == lineKindCode(kind)) {
                    line.kind = kind;
                    known = true;
                }
            if (!known)
                return fault(fileText(
                    QT_TRANSLATE_NOOP("SheetFile", "lines の節の %1 行目の種類「%2」は ce, auger, xray, gamma のどれかにして下さい"),
                    {std::to_string(i + 1), std::string(f[0])}));
            const auto source = nameField(f[1]);
            if (!source) return badName(section, i, f[1]);
            const auto label = nameField(f[2]);
            if (!label) return badName(section, i, f[2]);
            const auto energy = number(f[3]);
            if (!energy) return notANumber(section, i, f[3]);
            const auto ratio = number(f[4]);
            if (!ratio) return notANumber(section, i, f[4]);
            if (auto problem =
                    checkEnergy(section, i, *energy, emitsElectron(line.kind) ? kMaxEnergyMeV : kMaxPhotonEnergyMeV))
                return problem;
            if (auto problem = checkRatio(section, i, *ratio)) return problem;
            line.source = *source;
            line.label = *label;
            line.energyMeV = *energy;
            line.ratioPercent = *ratio;
            extension_.lines.push_back(std::move(line));
        }
        return std::nullopt;
    }

    std::optional<LineFault> readLineLabels(const std::vector<std::string_view>& header)
    {
        const std::size_t section = 3;
        if (auto problem = headerFields(section, header, 1)) return problem;
        for (std::size_t i = 0; i < sheetLines_; ++i) {
            auto fields = row(section, i, 2);
            if (auto* problem = std::get_if<LineFault>(&fields)) return *problem;
            const auto& f = std::get<std::vector<std::string_view>>(fields);
            const auto source = nameField(f[0]);
            if (!source) return badName(section, i, f[0]);
            const auto label = nameField(f[1]);
            if (!label) return badName(section, i, f[1]);
            extension_.lineLabels.push_back({*source, *label});
        }
        return std::nullopt;
    }

    std::optional<LineFault> readDataSet(const std::vector<std::string_view>& header)
    {
        const std::size_t section = 4;
        if (auto problem = headerFields(section, header, 4)) return problem;
        const auto name = nameField(header[1]);
        if (!name || name->empty()) return badName(section, 0, header[1]);
        DataSetOrigin origin;
        origin.name = *name;
        bool known = false;
        for (DecayMode mode : kModes)
            if (header[2] == decayModeCode(mode)) {
                origin.mode = mode;
                known = true;
            }
        if (!known)
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "data-set の崩壊形式「%1」は beta-, beta+, alpha のどれかにして下さい"),
                                  {std::string(header[2])}));
        const auto covered = number(header[3]);
        if (!covered || !(*covered > 0.0) || *covered > 100.0)
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "data-set の割合「%1」は 0 より大きく 100 以下の % にして下さい"),
                                  {std::string(header[3])}));
        origin.coveredPercent = *covered;
        extension_.dataSet = std::move(origin);
        return std::nullopt;
    }

    // A 1σ: a number not below 0, or "-" for unknown.
    bool sigmaField(std::string_view field, double& value) const
    {
        if (field == "-") {
            value = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        return parseNumberLine(field, value) && value >= 0.0;
    }

    std::optional<LineFault> badSigma(std::size_t section, std::size_t index, std::string_view field) const
    {
        return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目の「%3」は 0 以上の数か - にして下さい"),
                              {sectionName(kSections[section]), std::to_string(index + 1), std::string(field)}));
    }

    // The rows' uncertainties: the normalisations, then every branch, then every line of the decay.
    std::optional<LineFault> readUncertainties(std::size_t section, const std::vector<std::string_view>& header)
    {
        if (auto problem = headerFields(section, header, 2)) return problem;
        const auto groups = count(header[1]);
        if (!groups)
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の行数は 0 から %2 までの整数にして下さい"),
                                  {sectionName(kSections[section]), std::to_string(kMaxExtraRows)}));
        RowUncertainties u;
        std::size_t index = 0;
        for (std::size_t g = 0; g < *groups; ++g, ++index) {
            auto fields = row(section, index, 3);
            if (auto* problem = std::get_if<LineFault>(&fields)) return *problem;
            const auto& f = std::get<std::vector<std::string_view>>(fields);
            NormalisationSigma n;
            double* into[] = {&n.branches, &n.lines, &n.mode};
            for (std::size_t k = 0; k < 3; ++k)
                if (!sigmaField(f[k], *into[k])) return badSigma(section, index, f[k]);
            u.normalisations.push_back(n);
        }
        const auto group = [&](std::string_view field, int& value) {
            if (field == "-") {
                value = -1;
                return true;
            }
            std::size_t n = 0;
            const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), n);
            if (error != std::errc() || end != field.data() + field.size() || n >= u.normalisations.size()) return false;
            value = static_cast<int>(n);
            return true;
        };
        const std::size_t branches = sheetBranches_ + extension_.branches.size();
        const std::size_t lines = sheetLines_ + extension_.lines.size();
        for (std::size_t b = 0; b < branches + lines; ++b, ++index) {
            const bool branch = b < branches;
            auto fields = row(section, index, branch ? 3 : 2);
            if (auto* problem = std::get_if<LineFault>(&fields)) return *problem;
            const auto& f = std::get<std::vector<std::string_view>>(fields);
            RowSigma sigma;
            std::size_t k = 0;
            if (branch && !sigmaField(f[k++], sigma.energyMeV)) return badSigma(section, index, f[0]);
            if (!sigmaField(f[k], sigma.ratioPercent)) return badSigma(section, index, f[k]);
            if (!group(f[k + 1], sigma.normalisation))
                return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "%1 の節の %2 行目の規格化の番号「%3」がありません"),
                                      {sectionName(kSections[section]), std::to_string(index + 1), std::string(f[k + 1])}));
            (branch ? u.branches : u.lines).push_back(sigma);
        }
        extension_.uncertainties = std::move(u);
        return std::nullopt;
    }

    // "shape-policy measured|evaluation", "exchange on|off": one word each.
    std::optional<LineFault> readChoice(std::size_t section, const std::vector<std::string_view>& header)
    {
        if (auto problem = headerFields(section, header, 2)) return problem;
        const std::string_view word = header[1];
        if (kSections[section] == kShapePolicy) {
            for (ShapePolicy policy : {ShapePolicy::Measured, ShapePolicy::Evaluation})
                if (word == shapePolicyCode(policy)) {
                    extension_.shapePolicy = policy;
                    return std::nullopt;
                }
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "shape-policy は measured か evaluation にして下さい")));
        }
        if (word != "on" && word != "off")
            return fault(fileText(QT_TRANSLATE_NOOP("SheetFile", "exchange は on か off にして下さい")));
        extension_.exchange = word == "on";
        return std::nullopt;
    }

    LineReader& lines_;
    std::size_t sheetBranches_;
    std::size_t sheetLines_;
    SheetExtension extension_;
    std::array<bool, kSections.size()> seen_{};
    std::size_t lastSection_ = 0;
};

}  // namespace

std::variant<SheetExtension, LineFault> parseSheetExtension(LineReader& lines, std::size_t sheetBranches,
                                                            std::size_t sheetLines)
{
    return ExtensionReader(lines, sheetBranches, sheetLines).read();
}

std::string_view shapeWord(const std::optional<BetaShape>& shape)
{
    if (!shape) return kAuto;
    for (const auto& [name, value] : kShapeWords)
        if (value == *shape) return name;
    return kAuto;
}

std::string formatSheetExtension(const SheetExtension& e, std::string_view lineEnd)
{
    std::string out;
    const auto line = [&](std::initializer_list<std::string_view> fields) {
        bool first = true;
        for (std::string_view field : fields) {
            if (!first) out += ' ';
            out += field;
            first = false;
        }
        out += lineEnd;
    };
    const auto name = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
    if (e.shapesLine != 0 || !e.shapes.empty()) {
        line({kShapes});
        for (const auto& shape : e.shapes) line({shapeWord(shape)});
    }
    if (e.branchesLine != 0 || !e.branches.empty()) {
        line({kBranches, std::to_string(e.branches.size())});
        for (const ExtraBranch& b : e.branches) {
            const auto whole = [](int n) { return std::to_string(n); };
            line({describe(b.endpointMeV), describe(b.ratioPercent), shapeWord(b.shape), name(b.source),
                  b.nucleus ? whole(b.nucleus->parentZ) : "-", b.nucleus ? whole(b.nucleus->daughterZ) : "-",
                  b.nucleus ? whole(b.nucleus->massNumber) : "-"});
        }
    }
    if (!e.lines.empty()) {
        line({kLines, std::to_string(e.lines.size())});
        for (const ExtraLine& l : e.lines)
            line({lineKindCode(l.kind), name(l.source), name(l.label), describe(l.energyMeV), describe(l.ratioPercent)});
    }
    if (!e.lineLabels.empty()) {
        line({kLineLabels});
        for (const LineLabel& l : e.lineLabels) line({name(l.source), name(l.label)});
    }
    if (e.dataSet)
        line({kDataSet, e.dataSet->name, decayModeCode(e.dataSet->mode), describe(e.dataSet->coveredPercent)});
    if (e.uncertainties) {
        const RowUncertainties& u = *e.uncertainties;
        const auto sigma = [](double value) { return std::isnan(value) ? std::string("-") : describe(value); };
        const auto group = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
        line({kUncertainties, std::to_string(u.normalisations.size())});
        for (const NormalisationSigma& n : u.normalisations) line({sigma(n.branches), sigma(n.lines), sigma(n.mode)});
        for (const RowSigma& r : u.branches) line({sigma(r.energyMeV), sigma(r.ratioPercent), group(r.normalisation)});
        for (const RowSigma& r : u.lines) line({sigma(r.ratioPercent), group(r.normalisation)});
    }
    if (e.shapePolicy) line({kShapePolicy, shapePolicyCode(*e.shapePolicy)});
    if (e.exchange) line({kExchange, *e.exchange ? "on" : "off"});
    return out;
}

}  // namespace kestrel
