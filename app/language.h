#pragma once
#include <QString>
#include <optional>
#include <span>
#include <string_view>

class QCoreApplication;

// The language of the windows. Japanese, the language the texts are written in, is the default
// whatever the system's locale; English comes from translations/kestrel_en.ts, built into the
// program. The choice is remembered with QSettings (organisation and application "Kestrel") and
// takes effect at the next start; `--lang en` or `--lang ja` chooses for one run.
namespace kestrel {

enum class Language { Japanese, English };

// Every language the program speaks, the menu's order: the code the command line, the settings
// and the translation files use (translations/kestrel_<code>.ts, Qt's qtbase_<code>.qm), and the
// language's name in itself.
struct LanguageInfo {
    Language language;
    const char* code;
    const char* name;
};
std::span<const LanguageInfo> languages();

std::optional<Language> languageNamed(std::string_view code);
const LanguageInfo& languageInfo(Language language);

// `--lang <code>` or `--lang=<code>` among the arguments; none when absent. Plain C++ on argv, so it
// can run before the application object exists. An unknown code is ignored here; the command
// line's parser refuses it (command_line.cpp).
std::optional<Language> languageFromArguments(int argc, char** argv);

// The settings file: ~/.config/Kestrel/Kestrel.conf (under $XDG_CONFIG_HOME where it is set), read
// and written as QSettings' INI file.
QString settingsFilePath();
// Why the settings file cannot be used (something else than a regular file has its name), for the
// user: the defaults then hold for this run. Checked before anything reads the file.
std::optional<QString> settingsFileProblem();

// One setting's text ("" when the file has none, or cannot be used), and remembering one; why it
// could not be remembered, for the user.
QString savedSetting(const QString& key);
std::optional<QString> saveSetting(const QString& key, const QString& value);

// The choice for the next start; Japanese when none was made (or the settings hold nonsense, or
// cannot be read).
Language savedLanguage();
// Remembers the choice; why it could not, for the user.
std::optional<QString> saveLanguage(Language language);

// Installs the program's translation and Qt's own (file dialog, Yes and No) for `language`, owned
// by `app`. Japanese needs only Qt's; English only the program's, since Qt's texts are English.
void installTranslations(QCoreApplication& app, Language language);

}  // namespace kestrel
