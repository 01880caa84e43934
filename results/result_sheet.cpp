#include "results/result_sheet.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <string>

#include "limits/input_limits.h"
#include "common/number_format.h"

namespace kestrel {
namespace {

QString decimal(double value) { return QString::fromStdString(decimalText(value)); }

template <std::size_t N>
void fillRows(std::array<RowTexts, N>& rows, const std::vector<double>& values)
{
    for (std::size_t i = 0; i < std::min(values.size() / 2, N); ++i)
        rows[i] = {decimalText(values[2 * i]), formatPattern(values[2 * i + 1], "#0.0#")};
}

}  // namespace

QString axisMaximumText(double largestEndpointMeV, double largestLineMeV)
{
    // Below this the whole MeV above the spectrum would leave more than half the axis empty.
    constexpr double kFinerBelowMeV = 0.5;
    const double endpoint = std::max(0.0, largestEndpointMeV);  // no branch above 0: "1"
    const double largest = std::max(endpoint, largestLineMeV);
    if (!(largest < kFinerBelowMeV) || !(largest > 0.0)) return decimal(std::floor(endpoint) + 1.0);
    // Down the series 0.5, 0.3, 0.2, 0.1, 0.05 … to the last above the spectrum. Each value is the
    // quotient of two exact numbers, so the double nearest the decimal the text names.
    constexpr int kMostDecimals = 12;  // a millionth of an eV: no spectrum ends below it
    std::string above = "0.5";
    double decade = 1.0;
    for (int decimals = 1; decimals <= kMostDecimals; ++decimals) {
        decade *= 10.0;
        const std::string zeros(static_cast<std::size_t>(decimals - 1), '0');
        for (int digit : {5, 3, 2, 1}) {
            if (!(digit / decade > largest)) return QString::fromStdString(above);
            above = "0." + zeros + std::to_string(digit);
        }
    }
    return QString::fromStdString(above);
}

QString combo1Text(const ProgramState& state, double betaCount, double conversionCount)
{
    double endpoint = 0.0, line = 0.0;
    for (int row = 0; row < kMaxBetaBranches && row + 1 <= betaCount; ++row)
        endpoint = std::max(endpoint, state.betaTable[row].energyMeV);
    for (int row = 0; row < kMaxConversionLines && row + 1 <= conversionCount; ++row)
        line = std::max(line, state.conversionTable[row].energyMeV);
    return axisMaximumText(endpoint, line);
}

QString combo1Text(const ResultRead& read)
{
    double endpoint = 0.0, line = 0.0;
    for (std::size_t i = 0; i < read.betaValues.size(); i += 2) endpoint = std::max(endpoint, read.betaValues[i]);
    for (std::size_t i = 0; i < read.conversionValues.size(); i += 2) line = std::max(line, read.conversionValues[i]);
    return axisMaximumText(endpoint, line);
}

bool isBetaMinusDecay(const ResultRead& read) { return read.atomicNumber < read.daughterAtomicNumber; }

QString nuclideNameFromFileName(const QString& bareName)
{
    // Count characters, not UTF-16 units, so a name never ends in half a surrogate pair.
    qsizetype end = bareName.size();
    for (int dropped = 0; dropped < 4 && end > 0; ++dropped) {
        --end;
        if (end > 0 && bareName[end].isLowSurrogate() && bareName[end - 1].isHighSurrogate()) --end;
    }
    return bareName.left(end);
}

Sheet loadedSheet(const ResultRead& read, const QString& bareName)
{
    Sheet sheet;
    sheet.name = nuclideNameFromFileName(bareName).toStdString();
    sheet.massNumber = decimalText(read.massNumber);
    sheet.atomicNumber = decimalText(read.atomicNumber);
    sheet.betaMinus = isBetaMinusDecay(read);
    sheet.betaCount = decimalText(read.betaCount);
    fillRows(sheet.betaRows, read.betaValues);
    sheet.conversionCount = decimalText(read.conversionCount);
    fillRows(sheet.conversionRows, read.conversionValues);
    return sheet;
}

ResultRead readResultIn(const QString& workingFolder, const QString& bareName)
{
    const QByteArray name = QFile::encodeName(bareName);
    if (!isSafeBareFileName(std::string_view(name.constData(), name.size())))
        return ResultRead::failed(ResultFailure::CannotOpen);
    const QByteArray path = QFile::encodeName(QDir(workingFolder).filePath(bareName));
    return readResultFile(std::filesystem::path(path.toStdString()));
}

}  // namespace kestrel
