#include "results/export_target.h"

#include <system_error>

#include "limits/input_limits.h"
#include "results/result_reader.h"

namespace kestrel {
namespace {

// The name as the writer meets it: the folder resolved (links and dots in it), the last part as
// written, so that a link named like a result is its own name.
std::filesystem::path placeOf(const std::filesystem::path& name)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    if (ec) return name.lexically_normal();
    const std::filesystem::path folder = std::filesystem::weakly_canonical(absolute.parent_path(), ec);
    return (ec ? absolute.parent_path().lexically_normal() : folder) / absolute.filename();
}

std::string utf8(const std::u8string& text) { return {text.begin(), text.end()}; }

}  // namespace

ProtectedTarget protectedTarget(const std::filesystem::path& target, const std::filesystem::path& shownResult)
{
    if (target.filename() == kInputFileName) return ProtectedTarget::SolverInput;
    if (!shownResult.empty() && placeOf(target) == placeOf(shownResult)) return ProtectedTarget::ShownResult;
    // readResultFile opens regular files only, and reads no more than a result's fields.
    if (readResultFile(target).ok()) return ProtectedTarget::SavedResult;
    return ProtectedTarget::None;
}

LocalText protectedTargetText(ProtectedTarget why, const std::filesystem::path& target)
{
    const std::string name = utf8(target.filename().u8string());
    switch (why) {
    case ProtectedTarget::None: break;
    case ProtectedTarget::ShownResult:
        return {"ExportTarget",
                QT_TRANSLATE_NOOP("ExportTarget",
                                  "%1 は表示中のスペクトルの結果ファイルです。上書きすると読めなくなるため、別の名前にして下さい。"),
                {name}};
    case ProtectedTarget::SavedResult:
        return {"ExportTarget",
                QT_TRANSLATE_NOOP("ExportTarget",
                                  "%1 は保存された計算結果です。上書きすると読めなくなるため、別の名前にして下さい。"),
                {name}};
    case ProtectedTarget::SolverInput:
        return {"ExportTarget",
                QT_TRANSLATE_NOOP("ExportTarget", "%1 は計算プログラムの入力ファイルの名前です。別の名前にして下さい。"),
                {name}};
    }
    return {};
}

}  // namespace kestrel
