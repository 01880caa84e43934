// The measured shape table as any bytes: the reader refuses with a line inside the text or gives
// rows within the format's promises, and a lookup on them stays within the table.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "data/branch_recognition.h"
#include "fuzz/fuzz_check.h"
#include "limits/input_limits.h"
#include "data/measured_shapes.h"

namespace {

using kestrel::fuzz::require;

void checkRow(const kestrel::MeasuredShapeRow& row)
{
    require(kestrel::isComputable(row.decay), "a row for a nucleus the solver cannot compute");
    require(row.endpointKeV > 0.0 && !kestrel::energyAboveLimit(row.endpointKeV / 1000.0), "end point out of range");
    require(!row.reference.empty() && !row.where.empty(), "a row without its source");
    // The factor as the solver evaluates it, across the branch and a little past its end point.
    const double upperKeV = row.endpointKeV + kestrel::endpointToleranceKeV(row.endpointKeV);
    for (int i = 0; i <= 64; ++i) {
        const double keV = upperKeV * (i + 0.37) / 65.0;
        const double w = 1.0 + keV / kestrel::constants::kElectronMassKeV;
        const double p = std::sqrt(keV * (keV + 2.0 * kestrel::constants::kElectronMassKeV)) /
            kestrel::constants::kElectronMassKeV;
        const double s = kestrel::measuredShapeFactor(row.factor, w, p, (row.endpointKeV - keV) / 511.0, 0.8);
        require(std::isfinite(s) && s >= 0.0, "a factor that is not finite and non-negative");
    }
    // A published uncertainty: of the row's own form, each finite and not below 0, and given for
    // some coefficient (a row without any has none at all).
    if (row.factorSigma) {
        const kestrel::MeasuredShapeFactor& sigma = *row.factorSigma;
        require(sigma.form == row.factor.form, "an uncertainty of another form");
        bool any = false;
        for (double v : sigma.power) {
            require(std::isfinite(v) && v >= 0.0, "an uncertainty that is not finite and non-negative");
            any = any || v > 0.0;
        }
        for (double v : {sigma.neutrinoSquared, sigma.momentumSquared, sigma.lambda2MomentumSquared}) {
            require(std::isfinite(v) && v >= 0.0, "an uncertainty that is not finite and non-negative");
            any = any || v > 0.0;
        }
        require(any, "uncertainties given for no coefficient");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = kestrel::parseMeasuredShapeTable(text);
    if (const auto* error = std::get_if<kestrel::NuclideTableError>(&parsed)) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        require(error->line >= 1 && error->line <= lines + 1 && !error->reason.empty(), "error without a line");
        return 0;
    }
    const auto& table = std::get<kestrel::MeasuredShapeTable>(parsed);
    require(!table.rows.empty(), "a table without a row accepted");
    for (const auto& row : table.rows) {
        checkRow(row);
        const auto* found = kestrel::findMeasuredShape(table, row.decay, row.endpointKeV);
        require(found != nullptr && found >= table.rows.data() && found < table.rows.data() + table.rows.size(),
                "a row not found by its own key");
    }
    return 0;
}
