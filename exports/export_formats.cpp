#include "exports/export_formats.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "exports/export_messages.h"

namespace kestrel {
namespace {

// The formats Kestrel writes, in the order a user sees them. A new format is a row here and its
// writer in a file of its own beside the others (and its title's translation).
std::vector<std::unique_ptr<ExportFormat>> builtInFormats()
{
    std::vector<std::unique_ptr<ExportFormat>> rows;
    const auto row = [&](ExportFormat format) { rows.push_back(std::make_unique<ExportFormat>(std::move(format))); };
    row({"csv", ".csv", "CSV", csvExport, {}, {}, 0, false});
    row({"gps", ".mac", QT_TRANSLATE_NOOP("ExportFormats", "Geant4 / GATE GPS マクロ"), gpsMacroExport, {}, {},
         kUsesGpsAppend | kChoosesParticles, false});
    row({"mcnp", ".sdef", QT_TRANSLATE_NOOP("ExportFormats", "MCNP SDEF カード"), mcnpSdefExport, {}, {},
         kUsesMcnpFirst | kChoosesParticles, false});
    // libmcpl writes only to a named file (appending ".mcpl" to any other name), and keeps its
    // error handler for the whole process.
    row({"mcpl", ".mcpl", QT_TRANSLATE_NOOP("ExportFormats", "MCPL 粒子リスト"), {}, mcplExport, ".mcpl",
         kUsesParticleList | kChoosesParticles, true});
    row({"json", ".json", "JSON", jsonExport, {}, {}, 0, false});
    return rows;
}

struct Registry {
    std::mutex lock;
    std::vector<std::unique_ptr<ExportFormat>> rows = builtInFormats();
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

std::vector<const ExportFormat*> exportFormats()
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    std::vector<const ExportFormat*> formats;
    for (const auto& row : r.rows) formats.push_back(row.get());
    return formats;
}

const ExportFormat* exportFormatNamed(std::string_view name)
{
    for (const ExportFormat* format : exportFormats()) {
        if (format->name == name) return format;
    }
    return nullptr;
}

const ExportFormat& registerExportFormat(ExportFormat format)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    for (auto& row : r.rows) {
        if (row->name != format.name) continue;
        *row = std::move(format);
        return *row;
    }
    r.rows.push_back(std::make_unique<ExportFormat>(std::move(format)));
    return *r.rows.back();
}

void unregisterExportFormat(std::string_view name)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    std::erase_if(r.rows, [&](const auto& row) { return row->name == name; });
}

std::vector<std::string> exportFormatsUsing(unsigned option)
{
    std::vector<std::string> names;
    for (const ExportFormat* format : exportFormats()) {
        if (format->uses & option) names.push_back(format->name);
    }
    return names;
}

ExportResult exportSpectrum(const ExportSpectrum& spectrum, const ExportFormat& format, const ExportOptions& options)
{
    if (auto fault = exportSpectrumFault(spectrum)) return {{}, *fault};
    if (!format.bytes) return {{}, exportMessage(ExportMessage::UnknownFormat)};
    return format.bytes(spectrum, options);
}

ExportFileResult writeExportFile(const std::filesystem::path& path, const ExportSpectrum& spectrum,
                                 const ExportFormat& format, const ExportOptions& options)
{
    if (auto fault = exportSpectrumFault(spectrum)) return {*fault, {}};
    if (!format.bytes && !format.fill) return {exportMessage(ExportMessage::UnknownFormat), {}};
    OutputFile file = OutputFile::open(path, format.fill ? std::string_view(format.fillEnding) : std::string_view());
    if (!file.ok()) return {{}, file.status()};
    if (format.fill) {
        ExportFileResult filled = format.fill(spectrum, options, file.fillPath());
        if (!filled.refusal.empty()) return filled;  // the temporary goes with `file`
        file.fail(filled.write);
    } else {
        const ExportResult bytes = format.bytes(spectrum, options);
        if (!bytes.ok()) return {bytes.error, {}};
        file.write(bytes.bytes);
    }
    return {{}, file.commit()};
}

}  // namespace kestrel
