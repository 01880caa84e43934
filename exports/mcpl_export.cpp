#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include <mcpl.h>

#include "exports/export_formats.h"
#include "exports/export_messages.h"
#include "exports/export_text.h"
#include "exports/portable_random.h"

namespace kestrel {
namespace {

constexpr int kElectron = 11;
constexpr int kPositron = -11;
constexpr int kPhoton = 22;

// libmcpl ends the process on any error unless its handler leaves by other means; this one
// throws, and libmcpl is built with unwind tables, so the error reaches mcplExport. The system's
// error at that moment tells a full disk from libmcpl's other complaints.
struct McplFailure : std::runtime_error {
    McplFailure(const char* message, int error) : std::runtime_error(message), systemError(error) {}
    int systemError;
};
[[noreturn]] void throwMcplFailure(const char* message) { throw McplFailure(message, errno); }

// Draws particles from the bins and lines by their share of the particles per decay: a bin
// (uniform within it) or a line (at its exact energy), then an isotropic direction.
class Sampler {
public:
    Sampler(const ExportSpectrum& s, const std::vector<ExportLine>& lines)
        : betaPdg_(s.mode == DecayMode::BetaPlus ? kPositron : kElectron)
    {
        for (double edge : s.edgesKeV) edgesMeV_.push_back(mevOf(edge));
        double sum = 0.0;
        for (double value : s.binPerDecay) cumulative_.push_back(sum += value);
        for (const ExportLine& line : lines) {
            linesMeV_.push_back(mevOf(line.energyKeV));
            linePdg_.push_back(emitsElectron(line.kind) ? kElectron : kPhoton);
            cumulative_.push_back(sum += line.perDecay);
        }
        // A draw that rounds up to the total takes the last entry that has a weight.
        last_ = static_cast<std::size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), sum) -
                                         cumulative_.begin());
    }

    void draw(Xoshiro256StarStar& random, mcpl_particle_t& p) const
    {
        const double u = random.uniform() * cumulative_.back();
        // The first entry whose running sum exceeds u: entries without weight are never taken.
        const std::size_t k =
            std::min(last_,
                     static_cast<std::size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), u) -
                                              cumulative_.begin()));
        const std::size_t bins = edgesMeV_.size() - 1;
        if (k < bins) {
            const double low = edgesMeV_[k];
            p.ekin = low + (edgesMeV_[k + 1] - low) * random.uniform();
            p.pdgcode = betaPdg_;
        } else {
            p.ekin = linesMeV_[k - bins];
            p.pdgcode = linePdg_[k - bins];
        }
        // Marsaglia (1972): a point of the unit disc mapped onto the sphere; square roots only,
        // which are exact, so the directions too are the same everywhere.
        double x = 0.0, y = 0.0, r2 = 0.0;
        do {
            x = 2.0 * random.uniform() - 1.0;
            y = 2.0 * random.uniform() - 1.0;
            r2 = x * x + y * y;
        } while (r2 >= 1.0);
        const double scale = 2.0 * std::sqrt(1.0 - r2);
        p.direction[0] = x * scale;
        p.direction[1] = y * scale;
        p.direction[2] = 1.0 - 2.0 * r2;
    }

    // The one PDG code of every particle that can be drawn, if there is one.
    std::optional<int> onlyPdg(const ExportSpectrum& s) const
    {
        std::optional<int> only;
        if (s.totals.betaPerDecay > 0.0) only = betaPdg_;
        for (int code : linePdg_) {
            if (only && *only != code) return std::nullopt;
            only = code;
        }
        return only;
    }

private:
    int betaPdg_;
    std::vector<double> edgesMeV_;
    std::vector<double> linesMeV_;
    std::vector<int> linePdg_;
    std::vector<double> cumulative_;
    std::size_t last_ = 0;
};

std::vector<std::string> mcplComments(const ExportSpectrum& s, const ExportOptions& options)
{
    std::vector<std::string> comments = describeSpectrum(s, EnergyUnit::MeV, options);
    const double perDecay = particlesPerDecayIn(s, options);
    comments.push_back("particles: " + std::to_string(options.count) + " drawn with seed " +
                       std::to_string(options.seed) + ", weight 1, isotropic, at the origin, time 0");
    comments.push_back("to scale: the " + std::to_string(options.count) + " particles stand for " +
                       headNumber(static_cast<double>(options.count) / perDecay) + " decays (" +
                       headNumber(perDecay) + " particles per decay)");
    return comments;
}

// Each particle goes to the file as it is drawn: libmcpl keeps only its buffer.
void writeParticles(const std::filesystem::path& path, const ExportSpectrum& s, const ExportOptions& options)
{
    mcpl_set_error_handler(&throwMcplFailure);
    mcpl_outfile_t file = mcpl_create_outfile(path.c_str());
    mcpl_hdr_set_srcname(file, ("Kestrel " + s.kestrelVersion).c_str());
    for (const std::string& comment : mcplComments(s, options)) mcpl_hdr_add_comment(file, comment.c_str());
    const Sampler sampler(s, emittedLines(s, options));
    if (const auto pdg = sampler.onlyPdg(s)) mcpl_enable_universal_pdgcode(file, *pdg);
    mcpl_enable_universal_weight(file, 1.0);

    Xoshiro256StarStar random(options.seed);
    mcpl_particle_t* particle = mcpl_get_empty_particle(file);
    particle->weight = 1.0;
    for (std::uint64_t i = 0; i < options.count; ++i) {
        sampler.draw(random, *particle);
        mcpl_add_particle(file, particle);
    }
    mcpl_close_outfile(file);
}

// The file as libmcpl's reader sees it holds every particle and nothing else: a write that
// failed unnoticed (libmcpl does not check every flush) cannot pass as a particle list.
bool holdsAll(const std::filesystem::path& path, std::uint64_t particles)
{
    struct stat written {};
    if (::stat(path.c_str(), &written) != 0) return false;
    mcpl_file_t file = mcpl_open_file(path.c_str());
    const bool whole = mcpl_hdr_nparticles(file) == particles &&
        mcpl_hdr_header_size(file) + particles * mcpl_hdr_particle_size(file) ==
            static_cast<std::uint64_t>(written.st_size);
    mcpl_close_file(file);
    return whole;
}

}  // namespace

ExportFileResult mcplExport(const ExportSpectrum& spectrum, const ExportOptions& options,
                            const std::filesystem::path& file)
{
    if (options.count < 1 || options.count > kMaxMcplParticles)
        return {exportMessage(ExportMessage::ParticleCount, {std::to_string(kMaxMcplParticles)}), {}};
    if (auto empty = nothingToWrite(spectrum, options)) return {*empty, {}};
    try {
        writeParticles(file, spectrum, options);
        if (!holdsAll(file, options.count)) return {exportMessage(ExportMessage::ParticlesMaybeCut), {}};
    } catch (const McplFailure& failure) {
        // An error inside libmcpl leaves its own buffers behind; it is rare (a full disk), and the
        // file goes with the caller's temporary.
        const int error = failure.systemError;
        if (error == ENOSPC || error == EDQUOT || error == EFBIG) return {{}, {WriteError::DiskFull, error}};
        return {exportMessage(ExportMessage::ParticlesNotWritten, {failure.what()}), {}};
    } catch (const std::bad_alloc&) {
        return {exportMessage(ExportMessage::ParticlesOutOfMemory), {}};
    }
    return {};
}

}  // namespace kestrel
