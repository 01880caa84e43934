#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>
#include <string>

namespace kestrel {
namespace {

constexpr char kLanguageKey[] = "language";

struct LanguageWords {
    Q_DECLARE_TR_FUNCTIONS(Language)
};

// Anything but a regular file (a folder, a pipe, a device) is no settings file: a pipe would keep
// Qt's reading waiting for ever.
bool usable(const QFileInfo& file) { return !file.exists() || file.isFile(); }

}  // namespace

QString settingsFilePath()
{
    // Where QSettings keeps organisation and application "Kestrel" on Linux; the tests point
    // XDG_CONFIG_HOME elsewhere, so a test never reads or changes the user's choice.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Kestrel/Kestrel.conf");
}

std::optional<QString> settingsFileProblem()
{
    const QString path = settingsFilePath();
    if (usable(QFileInfo(path))) return std::nullopt;
    return LanguageWords::tr("設定ファイル %1 が通常のファイルではないため、既定の設定で動きます。").arg(QDir::toNativeSeparators(path));
}

std::span<const LanguageInfo> languages()
{
    static const LanguageInfo known[] = {
        {Language::Japanese, "ja", "日本語"},
        {Language::English, "en", "English"},
    };
    return known;
}

std::optional<Language> languageNamed(std::string_view code)
{
    for (const LanguageInfo& info : languages())
        if (code == info.code) return info.language;
    return std::nullopt;
}

const LanguageInfo& languageInfo(Language language)
{
    for (const LanguageInfo& info : languages())
        if (info.language == language) return info;
    return languages().front();
}

std::optional<Language> languageFromArguments(int argc, char** argv)
{
    constexpr std::string_view option = "--lang";
    std::optional<Language> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string_view code;
        if (argument == option && i + 1 < argc)
            code = argv[++i];
        else if (argument.starts_with("--lang="))
            code = argument.substr(option.size() + 1);
        else if (argument == option)
            code = "";
        else
            continue;
        if (const auto language = languageNamed(code)) chosen = language;
    }
    return chosen;
}

QString savedSetting(const QString& key)
{
    if (settingsFileProblem()) return {};
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return settings.value(key).toString();
}

std::optional<QString> saveSetting(const QString& key, const QString& value)
{
    if (auto problem = settingsFileProblem()) return problem;
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() == QSettings::NoError) return std::nullopt;
    return LanguageWords::tr("設定ファイル %1 に書き込めませんでした。").arg(QDir::toNativeSeparators(settingsFilePath()));
}

Language savedLanguage()
{
    return languageNamed(savedSetting(QLatin1String(kLanguageKey)).toStdString()).value_or(Language::Japanese);
}

std::optional<QString> saveLanguage(Language language)
{
    return saveSetting(QLatin1String(kLanguageKey), QString::fromLatin1(languageInfo(language).code));
}

void installTranslations(QCoreApplication& app, Language language)
{
    const QString code = QString::fromLatin1(languageInfo(language).code);
    const auto install = [&app](const QString& name, const QString& folder) {
        auto* translator = new QTranslator(&app);
        if (translator->load(name, folder))
            app.installTranslator(translator);
        else
            delete translator;  // Qt's translations are an optional package: its texts stay English
    };
    // The program's texts are written in Japanese, Qt's in English: neither needs a translation.
    if (language != Language::Japanese) install(QStringLiteral("kestrel_") + code, QStringLiteral(":/i18n"));
    if (language != Language::English)
        install(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace kestrel
