#include "results/export_texts.h"

#include <QCoreApplication>

#include "common/file_writing.h"
#include "common/translated_text.h"

namespace kestrel {

QString exportFormatTitle(const ExportFormat& format)
{
    return QCoreApplication::translate("ExportFormats", format.title.c_str());
}

QString spectrumFileFailureText(const SpectrumFileResult& result)
{
    return result.refusal.empty() ? writeFailureText(result.write) : translated(result.refusal);
}

}  // namespace kestrel
