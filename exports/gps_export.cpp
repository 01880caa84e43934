#include <algorithm>

#include "exports/export_formats.h"
#include "exports/export_text.h"
#include "solver/decimal_text.h"

namespace kestrel {
namespace {

// Each source of the macro says all of its own distributions: GPS keeps them per source.
void sourceHead(std::string& out, double intensity, bool setFirst, std::string_view particle)
{
    // A new GPS holds one source from the start; /gps/source/intensity sets the current one.
    out += setFirst ? "/gps/source/intensity " : "/gps/source/add ";
    out += numberText(intensity) + "\n";
    out += "/gps/particle " + std::string(particle) + "\n";
    out += "/gps/pos/type Point\n/gps/pos/centre 0 0 0 cm\n/gps/ang/type iso\n";
}

}  // namespace

ExportResult gpsMacroExport(const ExportSpectrum& s, const ExportOptions& options)
{
    const std::vector<ExportLine> lines = emittedLines(s, options);
    if (auto empty = nothingToWrite(s, options)) return {{}, *empty};
    std::string out;
    for (const std::string& line : describeSpectrum(s, EnergyUnit::MeV, options)) out += "# " + line + "\n";
    out += "# One primary an event, from a source chosen by its intensity (particles per decay):\n";
    out += "# results per event times " + headNumber(particlesPerDecayIn(s, options)) + " are results per decay.\n";
    if (options.gpsAppend)
        out += "# --gps-append: every source here is added to those defined before (/gps/source/add);\n"
               "# none is replaced.\n";
    else
        out += "# For a new GPS: its first source is set here, the others are added.\n";
    out += "/gps/source/multiplevertex false\n";

    // Geant4 reads at most kGpsHistogramPoints points, the first being the lower edge of the first
    // bin with weight 0, so longer continua go into consecutive sources.
    const std::size_t binsPerSource = kGpsHistogramPoints - 1;
    const std::size_t bins = s.binPerDecay.size();
    const std::size_t parts = (bins + binsPerSource - 1) / binsPerSource;
    bool setFirst = !options.gpsAppend;
    for (std::size_t part = 0; part < parts; ++part) {
        const std::size_t begin = part * binsPerSource;
        const std::size_t end = std::min(bins, begin + binsPerSource);
        double weight = 0.0;
        for (std::size_t i = begin; i < end; ++i) weight += s.binPerDecay[i];
        weight = roundedDecimal(weight, 15);  // a sum of many bins, to read 1.0000058 rather than 1.0000057999999996
        if (!(weight > 0.0)) continue;  // GPS takes only positive intensities; nothing is lost
        out += "#\n# beta continuum";
        if (parts > 1) out += ", part " + std::to_string(part + 1) + " of " + std::to_string(parts);
        out += ": " + numberText(mevOf(s.edgesKeV[begin])) + " to " + numberText(mevOf(s.edgesKeV[end])) +
            " MeV, points = upper bin edge (MeV) and particles per decay in the bin\n";
        sourceHead(out, weight, setFirst, betaParticle(s.mode));
        setFirst = false;
        out += "/gps/ene/type User\n/gps/hist/type energy\n";
        out += "/gps/hist/point " + numberText(mevOf(s.edgesKeV[begin])) + " 0\n";
        for (std::size_t i = begin; i < end; ++i)
            out +=
                "/gps/hist/point " + numberText(mevOf(s.edgesKeV[i + 1])) + " " + numberText(s.binPerDecay[i]) + "\n";
    }
    for (const ExportLine& line : lines) {
        out += "#\n# " + std::string(lineKindWords(line.kind)) + " line";
        if (!line.label.empty()) out += " " + line.label;
        out += "\n";
        sourceHead(out, line.perDecay, setFirst, lineParticle(line.kind));
        setFirst = false;
        out += "/gps/ene/type Mono\n/gps/ene/mono " + numberText(mevOf(line.energyKeV)) + " MeV\n";
    }
    return {out, {}};
}

}  // namespace kestrel
