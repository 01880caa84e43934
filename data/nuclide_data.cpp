#include "data/nuclide_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "limits/input_limits.h"

namespace kestrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// No β decay releases 100 MeV; a number beyond it is a damaged one.
constexpr double kMaxEnergyKeV = 1e5;
// A branch or a line cannot exceed 100 % per decay; the generator keeps up to 0.1 % above, where
// the evaluation's own rounding puts a few.
constexpr double kMaxPercentPerDecay = 100.1;
// An Auger group or an X-ray line counts every vacancy of its kind: a capture or a converted
// transition in a heavy atom leaves several M vacancies (125-I: 3.3 M-shell Auger electrons a
// decay; 227-Rn, a cascade of converted transitions, 17). A hundred a decay is beyond any.
constexpr double kMaxAtomicPercentPerDecay = 1e4;
// A data set's branches may add up to this much more than its share of the decays (of that
// share), the evaluation's rounding; the generator scales any beyond it.
constexpr double kBranchSumTolerance = 0.01;

constexpr std::string_view kChecksumLine = "# checksum ";
constexpr std::size_t kChecksumDigits = 16;

constexpr std::string_view kConversionShells[] = {"K", "L", "M", "N+"};
constexpr std::string_view kAugerGroups[] = {"KLL", "KLX", "KXY", "LMM", "LMX", "LXY", "M"};
constexpr std::string_view kXRayLabels[] = {"Ka1", "Ka2", "Ka3", "Kb1", "Kb2", "Kb3", "Kb5",
                                            "KO",  "Ll",  "La",  "Ln",  "Lb",  "Lg",  "M"};

template <std::size_t N>
bool oneOf(std::string_view word, const std::string_view (&words)[N]) {
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The blank-separated fields of a line, without allocating: the filtered reading passes every
// data set line of the file at each solver start. `count` goes on past the stored ones.
struct Fields {
    static constexpr std::size_t kStored = 12;
    std::array<std::string_view, kStored> at{};
    std::size_t count = 0;

    explicit Fields(std::string_view line, std::size_t limit = SIZE_MAX) {
        std::size_t i = 0;
        while (i < line.size() && count < limit) {
            while (i < line.size() && isBlank(line[i])) ++i;
            const std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            if (i == start) break;
            if (count < kStored) at[count] = line.substr(start, i - start);
            ++count;
        }
    }
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Text after the first `count` fields, trimmed.
std::string_view restAfterFields(std::string_view line, int count) {
    std::size_t i = 0;
    for (int f = 0; f < count; ++f) {
        while (i < line.size() && isBlank(line[i])) ++i;
        while (i < line.size() && !isBlank(line[i])) ++i;
    }
    return trimmed(line.substr(i));
}

bool toInt(std::string_view s, int& value) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// A finite, non-negative number; "-" gives NaN when `optional`.
bool toNumber(std::string_view s, double& value, bool optional = false) {
    if (optional && s == "-") {
        value = kNaN;
        return true;
    }
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value) && value >= 0.0;
}

// A number of `toNumber` at most `limit` (NaN, an unknown number, passes).
bool toNumberUpTo(std::string_view s, double& value, double limit, bool optional = false) {
    return toNumber(s, value, optional) && !(value > limit);
}

// (Z, A) of a data set line, from its first fields.
std::optional<std::pair<int, int>> dataSetKey(std::string_view line) {
    const Fields head(line, 4);
    std::pair<int, int> key;
    if (head.count < 4 || !toInt(head.at[2], key.first) || !toInt(head.at[3], key.second)) return std::nullopt;
    return key;
}

using Result = std::variant<NuclideTable, NuclideTableError>;

// A reason for refusing the file, in the context its translations are found under.
LocalText dataText(const char* source) { return {"NuclideData", source, {}, {}}; }

// The checksum line that ends `text`, if its last line is one: where that line starts and the
// checksum it gives.
struct ChecksumLine {
    std::size_t offset;
    std::string_view digits;
};

std::optional<ChecksumLine> checksumLineOf(std::string_view text) {
    if (text.empty() || text.back() != '\n') return std::nullopt;
    std::string_view body = text.substr(0, text.size() - 1);
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    const std::size_t start = body.rfind('\n') == std::string_view::npos ? 0 : body.rfind('\n') + 1;
    const std::string_view line = body.substr(start);
    if (!line.starts_with(kChecksumLine)) return std::nullopt;
    return ChecksumLine{start, trimmed(line.substr(kChecksumLine.size()))};
}

// The checksum, fed in pieces: four lanes over whole 32-byte blocks, the remaining bytes one by
// one, then the length. Fast enough to run over the whole file at every solver start.
class Checksum {
public:
    void add(std::string_view bytes) {
        length_ += bytes.size();
        if (!pending_.empty()) {
            const std::size_t take = std::min(kBlockBytes - pending_.size(), bytes.size());
            pending_.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (pending_.size() < kBlockBytes) return;
            block(pending_.data());
            pending_.clear();
        }
        // The lanes in registers for the whole run of blocks, not reloaded after each store.
        std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
        const char* p = bytes.data();
        const char* const end = p + bytes.size() / kBlockBytes * kBlockBytes;
        for (; p != end; p += kBlockBytes) {
            a = step(a, word(p));
            b = step(b, word(p + 8));
            c = step(c, word(p + 16));
            d = step(d, word(p + 24));
        }
        lanes_[0] = a, lanes_[1] = b, lanes_[2] = c, lanes_[3] = d;
        pending_.assign(p, bytes.data() + bytes.size());
    }

    std::string hex() const {
        std::uint64_t tail = 0;
        for (unsigned char c : pending_) tail = mix(tail, c);
        std::uint64_t h = mix(mix(mix(mix(lanes_[0], lanes_[1]), lanes_[2]), lanes_[3]), tail);
        h = mix(h, length_);
        std::string out(kChecksumDigits, '0');
        for (std::size_t i = kChecksumDigits; i-- > 0; h >>= 4) out[i] = "0123456789abcdef"[h & 15];
        return out;
    }

private:
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    // A lane's step: xor and an odd multiplier, each one-to-one, so a changed word always changes
    // the lane; short, so the four lanes run at the multiplier's pace.
    static std::uint64_t step(std::uint64_t h, std::uint64_t word) { return (h ^ word) * kOdd; }
    // The finishing steps also fold the high bits down.
    static std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
        h = step(h, word);
        return h ^ (h >> 29);
    }
    // Little-endian words, whatever the machine's order.
    static std::uint64_t word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        return w;
    }
    void block(const char* p) {
        for (std::size_t lane = 0; lane < 4; ++lane) lanes_[lane] = step(lanes_[lane], word(p + 8 * lane));
    }
    std::uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                               0x082EFA98EC4E6C89ull};
    std::uint64_t length_ = 0;
    std::string pending_;
};

class Parser {
public:
    // An excerpt holds the header and some data sets of a file its reader has seen to hold data
    // sets; it may hold none of them itself, and it has no checksum line to check.
    enum class Text { Whole, Excerpt };

    Parser(std::string_view text, const std::span<const std::pair<int, int>>* zaPairs, Text kind = Text::Whole)
        : text_(text), zaPairs_(zaPairs), kind_(kind) {}

    Result run() {
        std::size_t lastLine = 0;
        while (position_ < text_.size() && !error_) {
            const std::size_t start = position_;
            const std::size_t end = std::min(text_.find('\n', start), text_.size());
            position_ = end + 1;
            lastLine = start;
            std::string_view line = text_.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            record(start, line);
        }
        if (!error_) finishDataSet();
        if (!error_ && !text_.empty() && text_.back() != '\n')
            fail(lastLine, QT_TRANSLATE_NOOP("NuclideData", "最後の行が途中で切れています (行末の改行がありません)"));
        if (!error_ && !lastKey_ && kind_ == Text::Whole) {
            const auto lines = std::count(text_.begin(), text_.end(), '\n');
            error_ = NuclideTableError{1 + static_cast<int>(lines),
                                       dataText(QT_TRANSLATE_NOOP("NuclideData", "ファイルにデータセットがありません")),
                                       NuclideTableError::Kind::NoDataSets};
        }
        if (!error_ && kind_ == Text::Whole) {
            if (const auto seal = checksumLineOf(text_)) {
                Checksum sum;
                sum.add(text_.substr(0, seal->offset));
                if (seal->digits != sum.hex())
                    fail(seal->offset, QT_TRANSLATE_NOOP("NuclideData", "チェックサムがファイルと一致しません (生成された後に変更されています)"));
            }
        }
        if (error_) return *error_;
        return std::move(table_);
    }

private:
    std::string_view text_;
    const std::span<const std::pair<int, int>>* zaPairs_;  // null: every data set
    Text kind_;
    std::size_t position_ = 0;
    NuclideTable table_;
    std::optional<NuclideTableError> error_;
    std::optional<std::pair<int, int>> lastKey_;  // of the last data set line, asked for or not
    std::optional<std::size_t> currentOffset_;  // where the last data set read in full began
    bool expectUncertainties_ = false;  // the last record was a data set line read in full
    double branchSum_ = 0.0;  // of the current data set

    // Line numbers are counted only when something is wrong. `reason`: a source text of the
    // context "NuclideData".
    void fail(std::size_t offset, const char* reason) {
        if (error_) return;
        const auto before = text_.substr(0, offset);
        const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
        error_ = NuclideTableError{line, dataText(reason)};
    }

    EvaluatedNuclide* current() { return currentOffset_ ? &table_.nuclides.back() : nullptr; }

    // A data set says what it has or why not; without either it was cut off.
    void finishDataSet() {
        if (currentOffset_ && expectUncertainties_)
            fail(*currentOffset_, QT_TRANSLATE_NOOP("NuclideData", "データセット行の後に U 行がありません"));
        if (currentOffset_ && current()->branches.empty() && current()->lines.empty() && current()->notes.empty())
            fail(*currentOffset_, QT_TRANSLATE_NOOP("NuclideData", "データセットに分岐も線も注記もありません"));
        currentOffset_.reset();
        expectUncertainties_ = false;
    }

    void record(std::size_t offset, std::string_view line) {
        if (trimmed(line).empty()) return;
        const char kind = line.front();
        if (kind == '#') return comment(line);
        if (line.size() < 2 || !isBlank(line[1])) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "不明な種類の行です"));
        if (kind == 'N') return nuclide(offset, line);
        if (expectUncertainties_ && kind != 'U')
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセット行の後に U 行がありません"));
        switch (kind) {
        case 'U': return uncertainties(offset, Fields(line));
        case 'B': return branch(offset, Fields(line));
        case 'E': return conversionLine(offset, Fields(line));
        case 'A': return atomicLine(offset, Fields(line), LineKind::Auger);
        case 'X': return atomicLine(offset, Fields(line), LineKind::XRay);
        case 'G': return gammaLine(offset, Fields(line));
        case 'S': return note(offset, line);
        default: return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "不明な種類の行です"));
        }
    }

    void comment(std::string_view text) {
        constexpr std::string_view kSource = "# source ";
        if (text.starts_with(kSource)) table_.source = std::string(trimmed(text.substr(kSource.size())));
    }

    bool wanted(int z, int a) const {
        return !zaPairs_ || std::find(zaPairs_->begin(), zaPairs_->end(), std::pair{z, a}) != zaPairs_->end();
    }

    // Moves past the records of a data set nobody asked for, to the next "N " at a line start.
    void skipDataSet() {
        std::size_t i = position_;
        while ((i = text_.find('N', i)) != std::string_view::npos) {
            if (text_[i - 1] == '\n' && i + 1 < text_.size() && isBlank(text_[i + 1])) break;
            ++i;
        }
        position_ = std::min(i, text_.size());
    }

    void nuclide(std::size_t offset, std::string_view line) {
        finishDataSet();
        if (error_) return;
        const auto key = dataSetKey(line);
        if (!key) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセット行に整数の Z と A がありません"));
        // The solver finds data sets by bisection, which needs them in this order.
        if (lastKey_ && *key < *lastKey_)
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセットが (Z, A) の順に並んでいません"));
        lastKey_ = key;
        const auto [z, a] = *key;
        if (!wanted(z, a)) return skipDataSet();
        const Fields f(line);
        EvaluatedNuclide d;
        d.z = z;
        d.a = a;
        if (f.count < 11) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセット行の項目が足りません"));
        d.name = std::string(f.at[1]);
        // The name becomes the sheet's name and a file's name: "137-Cs", "99m-Tc", "1-n".
        const auto nameByte = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        };
        if (!std::all_of(d.name.begin(), d.name.end(), nameByte))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセットの名前に英字・数字・ハイフン以外の文字があります"));
        if (!toInt(f.at[6], d.daughterZ)) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "娘核の Z が整数ではありません"));
        if (d.z < 0 || d.z > 200 || d.a < 1 || d.a > 400 || d.a < d.z)
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "Z か A が範囲外です"));
        if (f.at[5] == "B-") {
            d.mode = DecayMode::BetaMinus;
        } else if (f.at[5] == "B+") {
            d.mode = DecayMode::BetaPlus;
        } else if (f.at[5] == "A") {
            d.mode = DecayMode::Alpha;
        } else {
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "崩壊形式が B-, B+, A のどれでもありません"));
        }
        if (d.mode == DecayMode::Alpha) {
            // Two protons and two neutrons leave.
            if (d.daughterZ != d.z - 2 || d.a - 4 < d.daughterZ || d.daughterZ < 0)
                return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "娘核の Z が α 崩壊に合いません"));
        } else if (d.daughterZ != daughterZFor(d.z, d.mode == DecayMode::BetaMinus)) {
            return fail(offset,
                        d.mode == DecayMode::BetaMinus ? QT_TRANSLATE_NOOP("NuclideData", "娘核の Z が β- 崩壊に合いません")
                                                       : QT_TRANSLATE_NOOP("NuclideData", "娘核の Z が β+ 崩壊に合いません"));
        }
        if (!toNumberUpTo(f.at[4], d.levelKeV, kMaxEnergyKeV) || !toNumber(f.at[7], d.halfLifeSeconds, true) ||
            !toNumberUpTo(f.at[8], d.modeBranchingPercent, 100.0) || !toNumber(f.at[9], d.meanBetaKeVPerDecay, true))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセット行の数値が正しくありません"));
        // Data sets of one (Z, A) stand together in this order, so a repeated one is among them.
        for (auto it = table_.nuclides.rbegin(); it != table_.nuclides.rend() && it->z == z && it->a == a; ++it)
            if (it->name == d.name && it->mode == d.mode)
                return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "同じデータセットが 2 度あります"));
        const std::string_view halfLife = restAfterFields(line, 10);
        if (halfLife != "-") d.halfLifeText = std::string(halfLife);
        table_.nuclides.push_back(std::move(d));
        currentOffset_ = offset;
        expectUncertainties_ = true;
        branchSum_ = 0.0;
    }

    // An uncertainty: "-" (unknown: NaN) or a finite number from 0 up to `limit`.
    static bool sigma(std::string_view s, double& value, double limit) { return toNumberUpTo(s, value, limit, true); }

    void uncertainties(std::size_t offset, const Fields& f) {
        EvaluatedNuclide* d = current();
        if (!d || !expectUncertainties_) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "U 行がデータセット行の直後にありません"));
        expectUncertainties_ = false;
        if (f.count != 5) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "U 行には 4 つの項目が要ります"));
        NuclideNormalisation& n = d->normalisation;
        // Relative uncertainties of a factor: a normalisation known to better than a factor of 10.
        if (!toNumber(f.at[1], d->halfLifeSigmaSeconds, true) || !sigma(f.at[2], n.branchesSigma, 10.0) ||
            !sigma(f.at[3], n.linesSigma, 10.0) || !sigma(f.at[4], n.modeBranchingSigma, 10.0))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "U 行の数値が正しくありません"));
    }

    void branch(std::size_t offset, const Fields& f) {
        EvaluatedNuclide* d = current();
        if (!d) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセットより前に分岐があります"));
        if (d->mode == DecayMode::Alpha)
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "α 崩壊のデータセットにβ線の分岐があります"));
        if (f.count != 8) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "分岐の行には 7 つの項目が要ります"));
        EvaluatedBranch b;
        if (!toNumberUpTo(f.at[1], b.endpointKeV, kMaxEnergyKeV) || b.endpointKeV <= 0.0 ||
            !toNumber(f.at[2], b.percentPerDecay) || !toNumber(f.at[4], b.meanKeV, true) ||
            !sigma(f.at[5], b.endpointSigmaKeV, kMaxEnergyKeV) || !sigma(f.at[6], b.percentSigma, kMaxPercentPerDecay) ||
            !sigma(f.at[7], b.meanSigmaKeV, kMaxEnergyKeV))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "分岐の行の数値が正しくありません"));
        if (b.percentPerDecay > kMaxPercentPerDecay)
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "分岐の強度が 1 崩壊あたり 100 % を超えています"));
        if (b.meanKeV >= b.endpointKeV) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "分岐の平均エネルギーが端点エネルギー以上です"));
        branchSum_ += b.percentPerDecay;
        if (branchSum_ > d->modeBranchingPercent * (1.0 + kBranchSumTolerance))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "分岐の強度の合計がデータセットの扱う崩壊の割合を超えています"));
        b.type = std::string(f.at[3]);
        b.shape = shapeOfType(b.type);
        d->branches.push_back(std::move(b));
    }

    // The fields every line shares after its label: energy, % per decay, its uncertainty.
    bool lineNumbers(const Fields& f, std::size_t first, EvaluatedLine& l, double maxPercent) {
        return toNumberUpTo(f.at[first], l.energyKeV, kMaxEnergyKeV) && l.energyKeV > 0.0 &&
            toNumberUpTo(f.at[first + 1], l.percentPerDecay, maxPercent) &&
            sigma(f.at[first + 2], l.percentSigma, maxPercent);
    }

    void conversionLine(std::size_t offset, const Fields& f) {
        EvaluatedNuclide* d = current();
        if (!d) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセットより前に内部転換電子の線があります"));
        if (f.count != 6) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "内部転換電子の行には 5 つの項目が要ります"));
        EvaluatedLine l;
        l.kind = LineKind::Conversion;
        if (!oneOf(f.at[1], kConversionShells)) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "内部転換電子の殻が不明です"));
        l.label = std::string(f.at[1]);
        if (!lineNumbers(f, 2, l, kMaxPercentPerDecay) || !sigma(f.at[5], l.coefficientSigma, kMaxPercentPerDecay))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "内部転換電子の行の数値が正しくありません"));
        d->lines.push_back(std::move(l));
    }

    void atomicLine(std::size_t offset, const Fields& f, LineKind kind) {
        EvaluatedNuclide* d = current();
        const bool auger = kind == LineKind::Auger;
        if (!d)
            return fail(offset, auger ? QT_TRANSLATE_NOOP("NuclideData", "データセットより前にオージェ電子の線があります")
                                      : QT_TRANSLATE_NOOP("NuclideData", "データセットより前にX線があります"));
        if (f.count != 5)
            return fail(offset, auger ? QT_TRANSLATE_NOOP("NuclideData", "オージェ電子の行には 4 つの項目が要ります")
                                      : QT_TRANSLATE_NOOP("NuclideData", "X線の行には 4 つの項目が要ります"));
        if (auger ? !oneOf(f.at[1], kAugerGroups) : !oneOf(f.at[1], kXRayLabels))
            return fail(offset, auger ? QT_TRANSLATE_NOOP("NuclideData", "オージェ電子の群が不明です")
                                      : QT_TRANSLATE_NOOP("NuclideData", "X線のラベルが不明です"));
        EvaluatedLine l;
        l.kind = kind;
        l.label = std::string(f.at[1]);
        if (!lineNumbers(f, 2, l, kMaxAtomicPercentPerDecay))
            return fail(offset, auger ? QT_TRANSLATE_NOOP("NuclideData", "オージェ電子の行の数値が正しくありません")
                                      : QT_TRANSLATE_NOOP("NuclideData", "X線の行の数値が正しくありません"));
        d->lines.push_back(std::move(l));
    }

    void gammaLine(std::size_t offset, const Fields& f) {
        EvaluatedNuclide* d = current();
        if (!d) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセットより前にγ線があります"));
        if (f.count != 4) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "γ線の行には 3 つの項目が要ります"));
        EvaluatedLine l;
        l.kind = LineKind::Gamma;
        if (!lineNumbers(f, 1, l, kMaxPercentPerDecay))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "γ線の行の数値が正しくありません"));
        d->lines.push_back(std::move(l));
    }

    void note(std::size_t offset, std::string_view line) {
        EvaluatedNuclide* d = current();
        if (!d) return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "データセットより前に注記があります"));
        DataNote n;
        std::size_t count = 0;
        // The code and its values: blank-separated words after "S".
        std::size_t i = 1;
        while (i < line.size()) {
            while (i < line.size() && isBlank(line[i])) ++i;
            const std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            if (i == start) break;
            const std::string_view word = line.substr(start, i - start);
            if (count++ == 0)
                n.code = std::string(word);
            else
                n.values.emplace_back(word);
        }
        if (!isKnownDataNote(n.code, n.values.size()))
            return fail(offset, QT_TRANSLATE_NOOP("NuclideData", "注記のコードが不明か、値が合いません"));
        d->notes.push_back(std::move(n));
    }
};

// Random access to the file in small blocks, so a lookup reads a few kilobytes, not the file.
constexpr std::size_t kBlock = 4096;

class BlockFile {
public:
    explicit BlockFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
        if (!file_) return;
        std::setvbuf(file_, nullptr, _IONBF, 0);  // each read is one block already
        if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
    }
    ~BlockFile() {
        if (file_) std::fclose(file_);
    }
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    bool ok() const { return file_ && size_ >= 0 && !failed_; }
    std::size_t size() const { return static_cast<std::size_t>(std::max<long>(size_, 0)); }

    // Bytes [offset, offset + length) clipped to the file; empty after a read error; valid until the
    // next read. A range inside one of the last few reads costs no read: the lookups of a nuclide
    // and its daughter start their bisections on the same blocks, and a data set line just found
    // lies in the block that found it.
    std::string_view read(std::size_t offset, std::size_t length) {
        offset = std::min(offset, size());
        length = std::min(length, size() - offset);
        for (const Buffer& kept : buffers_)
            if (offset >= kept.offset && offset + length <= kept.offset + kept.bytes.size())
                return std::string_view(kept.bytes).substr(offset - kept.offset, length);
        Buffer& buffer = buffers_[next_];
        next_ = (next_ + 1) % buffers_.size();
        buffer.bytes.resize(length);
        buffer.offset = offset;
        if (length > 0 &&
            (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
             std::fread(buffer.bytes.data(), 1, length, file_) != length)) {
            failed_ = true;
            buffer.bytes.clear();
        }
        return buffer.bytes;
    }

    // The bytes from `offset` on that a kept read already holds, when there are at least `minimum`
    // of them; otherwise a fresh block from there (shorter only at the end of the file).
    std::string_view from(std::size_t offset, std::size_t minimum) {
        offset = std::min(offset, size());
        for (const Buffer& kept : buffers_)
            if (offset >= kept.offset && offset + minimum <= kept.offset + kept.bytes.size())
                return std::string_view(kept.bytes).substr(offset - kept.offset);
        return read(offset, std::max(kBlock, minimum));
    }

    // Feeds bytes [0, length) to `consume` in large pieces, past the kept blocks: the checksum's
    // pass over the whole file.
    template <class Consume>
    bool stream(std::size_t length, Consume&& consume) {
        constexpr std::size_t kPiece = 128 * 1024;  // a few fit in the cache the checksum then reads
        static thread_local std::string piece(kPiece, '\0');
        if (!file_ || std::fseek(file_, 0, SEEK_SET) != 0) return false;
        for (std::size_t done = 0; done < length;) {
            const std::size_t n = std::min(kPiece, length - done);
            if (std::fread(piece.data(), 1, n, file_) != n) {
                failed_ = true;
                return false;
            }
            consume(std::string_view(piece.data(), n));
            done += n;
        }
        return true;
    }

private:
    struct Buffer {
        std::size_t offset = 0;
        std::string bytes;
    };
    std::FILE* file_;
    long size_ = -1;
    bool failed_ = false;
    std::array<Buffer, 8> buffers_;
    std::size_t next_ = 0;
};

// Where data set lines start in a file sorted by (Z, A), found by bisection. A data set line
// met out of that order, or without Z and A, makes the file unsound: the caller then reads it
// whole to say where.
class SortedFile {
public:
    explicit SortedFile(BlockFile& file) : file_(file) {}

    bool sound() const { return sound_; }

    // The first data set line at or after `from` and before `limit`; `limit` when there is none.
    std::size_t nextDataSet(std::size_t from, std::size_t limit) {
        constexpr std::size_t kAtLeast = 128;  // bytes worth scanning before another read
        std::size_t position = from;
        while (position < limit) {
            // One byte before tells whether `position` starts a line.
            const std::size_t start = position == 0 ? 0 : position - 1;
            const std::string_view bytes = file_.from(start, kAtLeast);
            if (bytes.size() < 2 + (position - start)) break;  // the file's end, or a read error
            for (std::size_t i = position - start; i + 1 < bytes.size(); ++i) {
                if (start + i >= limit) return limit;
                if (bytes[i] == 'N' && (start + i == 0 || bytes[i - 1] == '\n') && isBlank(bytes[i + 1]))
                    return start + i;
            }
            position = start + bytes.size() - 1;  // its last byte, whose successor these bytes lack
        }
        return limit;
    }

    // (Z, A) of the data set line at `offset`; nullopt when it has none. A line longer than the
    // bytes looked at (the generator's are under 70) might have its A cut short there: the whole
    // read judges it.
    std::optional<std::pair<int, int>> keyAt(std::size_t offset) {
        constexpr std::size_t kLongestLine = 96;
        const std::string_view head = file_.from(offset, kLongestLine).substr(0, kLongestLine);
        const std::size_t end = head.find('\n');
        const auto key = end == std::string_view::npos ? std::nullopt : dataSetKey(head.substr(0, end));
        if (!key) sound_ = false;
        return key;
    }

    // The data set lines that lie wholly in `bytes` (which starts a line when `atLineStart`) must be
    // in order.
    void checkOrderWithin(std::string_view bytes, bool atLineStart) {
        std::optional<std::pair<int, int>> last;
        for (std::size_t i = bytes.find('N'); i != std::string_view::npos && i + 1 < bytes.size();
             i = bytes.find('N', i + 1)) {
            if (!isBlank(bytes[i + 1]) || !(i == 0 ? atLineStart : bytes[i - 1] == '\n')) continue;
            const std::size_t end = bytes.find('\n', i);
            if (end == std::string_view::npos) break;  // cut by the block's end: not judged
            const auto key = dataSetKey(bytes.substr(i, end - i));
            if (!key || (last && *key < *last)) {
                sound_ = false;
                return;
            }
            last = key;
        }
    }

    // The byte range of the data sets with this key; empty when there are none, nullopt when
    // the file turned out unsound on the way.
    std::optional<std::pair<std::size_t, std::size_t>> range(std::pair<int, int> key) {
        std::size_t low = 0, high = file_.size();  // data sets before low are smaller, from high on not
        // The keys of the probes that moved low and high: in a sorted file low's only grow and
        // high's only shrink.
        std::optional<std::pair<int, int>> lowKey, highKey;
        while (high - low > kBlock) {
            const std::size_t middle = low + (high - low) / 2;
            const std::size_t probe = nextDataSet(middle, high);
            if (probe == high) {
                high = middle;
                continue;
            }
            const auto found = keyAt(probe);
            if (!found) return std::nullopt;
            if (*found < key) {
                if (lowKey && *found < *lowKey) sound_ = false;
                lowKey = found;
                low = probe + 1;
            } else {
                if (highKey && *found > *highKey) sound_ = false;
                highKey = found;
                high = middle;
            }
            if (!sound_) return std::nullopt;
        }
        // From low on: the data sets before the asked ones, the asked ones and the two after them,
        // each in order (two: an asked one put after its successor stops the scan there).
        std::optional<std::pair<int, int>> previous = lowKey;
        std::size_t begin = nextDataSet(low, file_.size());
        for (; begin < file_.size(); begin = nextDataSet(begin + 1, file_.size())) {
            const auto k = keyAt(begin);
            if (!k) return std::nullopt;
            if (previous && *k < *previous) sound_ = false;
            if (!sound_) return std::nullopt;
            previous = k;
            if (*k >= key) break;
        }
        std::size_t end = begin;
        while (end < file_.size()) {
            const auto k = keyAt(end);
            if (!k) return std::nullopt;
            if (*k < key) sound_ = false;
            if (!sound_) return std::nullopt;
            if (*k != key) {
                const std::size_t next = nextDataSet(end + 1, file_.size());
                if (next < file_.size()) {
                    const auto after = keyAt(next);
                    if (!after || *after < *k) sound_ = false;
                }
                if (!sound_) return std::nullopt;
                break;
            }
            end = nextDataSet(end + 1, file_.size());
        }
        return std::pair{begin, end};
    }

private:
    BlockFile& file_;
    bool sound_ = true;
};

// The start-up path's text: the header and the asked data sets as they stand in the file;
// nullopt where what it read says the file is damaged.
std::optional<std::string> startupExcerpt(BlockFile& file, const std::vector<std::pair<int, int>>& keys) {
    const std::size_t size = file.size();
    if (size == 0) return std::nullopt;
    SortedFile sorted(file);
    // The file's two ends: a data set added by hand at either stands out of order there, and a
    // file cut short ends without a line end.
    const std::string_view tail = file.read(size - std::min(size, kBlock), kBlock);
    if (tail.empty() || tail.back() != '\n') return std::nullopt;
    sorted.checkOrderWithin(tail, size <= kBlock);
    sorted.checkOrderWithin(file.read(0, kBlock + 2), true);
    // The header names the source; it ends at the first data set.
    const std::size_t firstDataSet = sorted.nextDataSet(0, size);
    if (firstDataSet == size) return std::nullopt;
    std::string text(file.read(0, firstDataSet));
    for (const auto& key : keys) {
        const auto range = sorted.range(key);
        if (!range) return std::nullopt;
        text += file.read(range->first, range->second - range->first);
    }
    if (!sorted.sound() || !file.ok()) return std::nullopt;
    return text;
}

// Whether the file ends in a checksum line that matches every byte before it: the one check of
// the records the start-up path does not parse.
bool sealedFile(BlockFile& file) {
    const std::size_t size = file.size();
    const std::size_t tailOffset = size - std::min(size, kBlock);
    const std::string_view tail = file.read(tailOffset, kBlock);
    const auto seal = checksumLineOf(tail);
    // A checksum line that starts before the tail (4 kB: none does) is left to the whole read.
    if (!seal || (seal->offset == 0 && tailOffset > 0)) return false;
    const std::string expected(seal->digits);
    Checksum sum;
    return file.stream(tailOffset + seal->offset, [&](std::string_view bytes) { sum.add(bytes); }) &&
        sum.hex() == expected;
}

// What keeps a file from being read at all, before it is opened: opening a pipe would wait for
// a writer.
std::optional<NuclideTableError> fileFault(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return NuclideTableError{0, dataText(QT_TRANSLATE_NOOP("NuclideData", "通常のファイルではありません")),
                                 NuclideTableError::Kind::NotRegularFile};
    return std::nullopt;
}

NuclideTableError unreadable() {
    return NuclideTableError{0, dataText(QT_TRANSLATE_NOOP("NuclideData", "核種データファイルを読めません")),
                             NuclideTableError::Kind::Unreadable};
}

}  // namespace

BetaShape shapeOfType(std::string_view type) {
    if (type == "1U") return BetaShape::Unique1;
    if (type == "2U") return BetaShape::Unique2;
    if (type == "3U") return BetaShape::Unique3;
    if (type == "4U") return BetaShape::Unique4;
    return BetaShape::Allowed;
}

Transition transitionOf(const EvaluatedNuclide& nuclide) { return {nuclide.z, nuclide.daughterZ, nuclide.a}; }

int daughterMassNumber(const EvaluatedNuclide& nuclide) {
    return nuclide.mode == DecayMode::Alpha ? nuclide.a - 4 : nuclide.a;
}

double lineSigma(const EvaluatedLine& line) { return std::hypot(line.percentSigma, line.coefficientSigma); }

std::string nuclideDataChecksum(std::string_view bytes) {
    Checksum sum;
    sum.add(bytes);
    return sum.hex();
}

std::vector<const EvaluatedNuclide*> betaDaughterDataSets(const NuclideTable& table, const Transition& decay) {
    std::vector<const EvaluatedNuclide*> daughters;
    // An alpha decay (Z - 2, A - 4) has no beta daughter of its A.
    if (decay.daughterZ != decay.parentZ + 1 && decay.daughterZ != decay.parentZ - 1) return daughters;
    const DecayMode mode = decayMode(decay);
    for (const EvaluatedNuclide& n : table.nuclides)
        if (n.z == decay.daughterZ && n.a == decay.massNumber && n.mode == mode) daughters.push_back(&n);
    std::stable_sort(daughters.begin(), daughters.end(),
                     [](const auto* x, const auto* y) { return x->levelKeV < y->levelKeV; });
    return daughters;
}

Result parseNuclideTable(std::string_view text) { return Parser(text, nullptr).run(); }

Result parseNuclideTableFor(std::string_view text, std::span<const std::pair<int, int>> zaPairs) {
    return Parser(text, &zaPairs).run();
}

std::optional<std::string> findNuclideDataFile(const std::string& executableFolder) {
    return findDataFile(executableFolder, kNuclideDataFileName);
}

std::optional<std::string> findDataFile(const std::string& executableFolder, const char* fileName) {
    namespace fs = std::filesystem;
    const fs::path folder(executableFolder);
    const fs::path candidates[] = {folder / fileName, folder / ".." / "share" / "kestrel" / fileName};
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::exists(candidate, ec)) return candidate.lexically_normal().string();
    }
    return std::nullopt;
}

std::variant<std::string, NuclideTableError> readNuclideDataFile(const std::string& path) {
    if (auto fault = fileFault(path)) return *fault;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return unreadable();
    std::string text;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        text.resize(static_cast<std::size_t>(size));
        ok = std::fread(text.data(), 1, text.size(), file) == text.size();
    }
    std::fclose(file);
    if (!ok) return unreadable();
    return text;
}

Result readNuclideTable(const std::string& path) {
    auto text = readNuclideDataFile(path);
    if (auto* error = std::get_if<NuclideTableError>(&text)) return *error;
    return parseNuclideTable(std::get<std::string>(text));
}

Result readNuclideTableFor(const std::string& path, std::span<const std::pair<int, int>> zaPairs) {
    if (auto fault = fileFault(path)) return *fault;
    std::vector<std::pair<int, int>> keys(zaPairs.begin(), zaPairs.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    {
        BlockFile file(path);
        if (!file.ok()) return unreadable();
        if (const auto excerpt = startupExcerpt(file, keys)) {
            auto parsed = Parser(*excerpt, &zaPairs, Parser::Text::Excerpt).run();
            if (std::holds_alternative<NuclideTable>(parsed) && sealedFile(file)) return parsed;
        }
    }
    // Something it read is wrong, or the file is not sealed: the whole file says where, as the
    // library's read does. Rare, so the whole file is read for it.
    auto whole = readNuclideDataFile(path);
    if (auto* error = std::get_if<NuclideTableError>(&whole)) return *error;
    auto full = parseNuclideTable(std::get<std::string>(whole));
    if (std::holds_alternative<NuclideTableError>(full)) return full;
    // Sound after all (it changed while being read): the asked data sets from the whole text.
    return parseNuclideTableFor(std::get<std::string>(whole), keys);
}

LocalText describeNuclideTableError(const std::string& path, const NuclideTableError& error) {
    if (error.line > 0)
        return {"NuclideData", QT_TRANSLATE_NOOP("NuclideData", "%1 の %2 行目: %3"), {path, std::to_string(error.line)},
                {error.reason}};
    return {"NuclideData", QT_TRANSLATE_NOOP("NuclideData", "%1: %2"), {path}, {error.reason}};
}

}  // namespace kestrel
