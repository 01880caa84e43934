#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <optional>
#include <thread>
#include <variant>

#include "data/branch_shapes.h"
#include "decay/decay_build.h"
#include "decay/decay_report.h"
#include "results/decay_numbers.h"
#include "results/export_texts.h"
#include "formats/input_sheet.h"
#include "app/language.h"
#include "library/library_export.h"
#include "library/library_window.h"
#include "results/result_sheet.h"
#include "common/translated_text.h"
#include "common/version.h"

namespace kestrel {
namespace {

// The command line's words in the program's language.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Every option, once: the parser is built from this table and the help is written from it. Value
// names and help are translated where they are shown. An option of the export files is taken only
// with --export, and, where it names the options it sets (ExportOptionUse), only with a format that
// reads them: the export table says which.
struct OptionSpec {
    QStringList names;
    const char* valueName;  // empty: a switch
    const char* help;
    bool forExport = false;
    unsigned uses = 0;  // ExportOptionUse
    bool switchOnly() const { return !*valueName; }
};

const std::vector<OptionSpec>& optionSpecs()
{
    static const std::vector<OptionSpec> specs{
        {{"list"}, QT_TRANSLATE_NOOP("CommandLine", "名前"), QT_TRANSLATE_NOOP("CommandLine", "名前に一致するライブラリの核種を、半減期、崩壊形式、平均β線エネルギーと一覧します")},
        {{"nuclide"}, QT_TRANSLATE_NOOP("CommandLine", "核種"), QT_TRANSLATE_NOOP("CommandLine", "ライブラリの核種 (137-Cs, Cs-137, 99m-Tc …) を、データのすべての行で計算します")},
        {{"with-daughter"}, "", QT_TRANSLATE_NOOP("CommandLine", "短寿命の娘核種を含めます (90-Sr + 90-Y など。--nuclide と --all で)")},
        {{"with-daughters"}, "", QT_TRANSLATE_NOOP("CommandLine", "放射平衡にある崩壊系列の短寿命の娘核種をすべて含めます (226-Ra から 210-Pb の前まで、225-Ac から 209-Bi まで。数値は親核の 1 崩壊あたり)")},
        {{"mode"}, "beta-|beta+|alpha", QT_TRANSLATE_NOOP("CommandLine", "崩壊形式の違うデータがある核種 (152-Eu、241-Am など) で、どれを使うか")},
        {{"sheet"}, QT_TRANSLATE_NOOP("CommandLine", "ファイル"), QT_TRANSLATE_NOOP("CommandLine", "入力シート (B2F.dat の形式) の行を計算します")},
        {{"all"}, "", QT_TRANSLATE_NOOP("CommandLine", "シートに入力できるライブラリのすべての核種を、-o のフォルダに一つずつ書き出します")},
        {{"summary"}, "", QT_TRANSLATE_NOOP("CommandLine", "計算結果の数値を表示します (6 行、項目 TAB 値)")},
        {{"export"}, QT_TRANSLATE_NOOP("CommandLine", "形式"), QT_TRANSLATE_NOOP("CommandLine", "スペクトルを書き出します: %1")},
        {{"o", "out"}, QT_TRANSLATE_NOOP("CommandLine", "出力"), QT_TRANSLATE_NOOP("CommandLine", "書き出すファイル (- は標準出力。--all では書き出すフォルダ)")},
        {{"particles"}, "electrons|all", QT_TRANSLATE_NOOP("CommandLine", "ファイルに入れる粒子: electrons (β線、内部転換電子、オージェ電子。既定) か all (X線とγ線も)。CSV と JSON はいつもすべての線を種類とともに書きます"), true},
        {{"n", "count"}, QT_TRANSLATE_NOOP("CommandLine", "粒子数"), QT_TRANSLATE_NOOP("CommandLine", "粒子リストの粒子数 (既定 1000000、1 から 10000000 まで)"), true, kUsesParticleList},
        {{"seed"}, QT_TRANSLATE_NOOP("CommandLine", "種"), QT_TRANSLATE_NOOP("CommandLine", "粒子リストの乱数の種 (既定 1)"), true, kUsesParticleList},
        {{"gps-append"}, "", QT_TRANSLATE_NOOP("CommandLine", "すべての線源を /gps/source/add で加えます (それまでの線源を置き換えません)"), true, kUsesGpsAppend},
        {{"mcnp-first"}, QT_TRANSLATE_NOOP("CommandLine", "番号"), QT_TRANSLATE_NOOP("CommandLine", "最初の分布番号 (既定 1、1 から 995 まで。5 つまで続けて使います)"), true, kUsesMcnpFirst},
        {{"shapes"}, "measured|evaluation", QT_TRANSLATE_NOOP("CommandLine", "β線のシェイプ: measured (発表された実測シェイプファクターを評価済みの型より先に。既定) か evaluation (評価済みデータと同じく、非ユニーク遷移は許容、ユニーク遷移はその理論)")},
        {{"exchange"}, "on|off", QT_TRANSLATE_NOOP("CommandLine", "原子の交換効果: on (既定) か off (評価済みデータの計算と同じく入れない)")},
        {{"h", "help"}, "", QT_TRANSLATE_NOOP("CommandLine", "この説明を表示します")},
        {{"v", "version"}, "", QT_TRANSLATE_NOOP("CommandLine", "版を表示します")},
        {{"lang"}, "ja|en", QT_TRANSLATE_NOOP("CommandLine", "メッセージとウィンドウの言語を、この起動に限り選びます")},
    };
    return specs;
}

// "-o", "--nuclide": an option as it is typed.
QString dashed(const QString& name) { return (name.size() == 1 ? "-" : "--") + name; }

QString usage()
{
    return Words::tr("使い方: kestrel (--list 名前 | --nuclide 核種 [--with-daughter | --with-daughters] "
                     "[--mode beta-|beta+|alpha] | --sheet ファイル | --all [--with-daughter | --with-daughters]) "
                     "[--shapes measured|evaluation] [--exchange on|off] [--summary] [--export 形式 -o 出力 "
                     "[--particles electrons|all] [-n 粒子数] [--seed 種] [--gps-append] [--mcnp-first 番号]] "
                     "[--lang ja|en]");
}

// "csv, gps, mcnp, mcpl, json": format names as the export table lists them.
QString formatNames(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names) list << QString::fromStdString(name);
    return list.join(", ");
}

QString allFormatNames()
{
    std::vector<std::string> names;
    for (const ExportFormat* format : exportFormats()) names.push_back(format->name);
    return formatNames(names);
}

QString helpText()
{
    QString text = usage() + "\n\n" +
        Words::tr("β線放出核種の電子スペクトルを計算し、数値を表示するか、モンテカルロ計算やスクリプト用の"
                  "ファイルに書き出します。オプションがなければウィンドウを開きます。") +
        "\n\n";
    // Each option's description on a line of its own: a column would need the terminal widths of
    // the Japanese characters.
    for (const OptionSpec& option : optionSpecs()) {
        QStringList names;
        for (const QString& name : option.names) names << dashed(name);
        text += "  " + names.join(", ");
        if (!option.switchOnly()) text += " <" + Words::tr(option.valueName) + ">";
        QString help = Words::tr(option.help);
        if (option.names.first() == "export") help = help.arg(allFormatNames());
        if (option.uses) help += " " + Words::tr("(--export %1)").arg(formatNames(exportFormatsUsing(option.uses)));
        text += "\n        " + help + "\n";
    }
    text += "\n" + Words::tr("例:") +
        "\n"
        "  kestrel --list Cs\n"
        "  kestrel --nuclide 137-Cs --summary\n"
        "  kestrel --nuclide 90-Sr --with-daughter --export gps -o sr90.mac\n"
        "  kestrel --nuclide 226-Ra --with-daughters --summary\n"
        "  kestrel --nuclide 137-Cs --shapes evaluation --exchange off --summary\n"
        "  kestrel --nuclide 137-Cs --export mcpl -o cs137.mcpl -n 200000 --seed 1\n"
        "  kestrel --nuclide 60-Co --particles all --export gps --gps-append -o co60.mac\n"
        "  kestrel --nuclide 137-Cs --export csv -o - | head\n"
        "  kestrel --sheet B2F.dat --export csv -o sheet.csv\n"
        "  kestrel --all --export csv -o spectra\n"
        "  kestrel --lang en --nuclide 137-Cs --summary\n"
        "\n" +
        Words::tr("終了コード: 0 成功、1 失敗 (標準エラーに 1 行)、2 オプションの誤り (標準エラーに 1 行と使い方)") + "\n";
    return text;
}

// Why a command line stops, and with which status.
struct Stop {
    CommandLineStatus status;
    QString message;
};

Stop misuse(const QString& message) { return {kCommandLineMisused, message}; }
Stop failure(const QString& message) { return {kCommandLineFailed, message}; }

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// A message of several lines (the library's, for a window) as the one line a terminal gets.
QString oneLine(QString text) { return text.replace('\n', ' '); }

std::filesystem::path pathOf(const QString& name) { return QFile::encodeName(name).toStdString(); }

// What the options ask for, checked.
struct Request {
    enum class Task { List, Nuclide, Sheet, All } task = Task::List;
    QString subject;  // the --list text, the --nuclide name or the --sheet file
    Daughters daughters = Daughters::None;
    std::optional<DecayMode> mode;
    bool summary = false;
    const ExportFormat* format = nullptr;
    QString output;  // as typed; "-" for standard output
    ExportOptions options;
    std::optional<ShapePolicy> shapes;  // the physics chosen here; none: the sheet's or the default
    std::optional<bool> exchange;
};

// A whole number from 0 up to `largest`, in decimal digits only.
std::optional<std::uint64_t> wholeNumber(const QString& text, std::uint64_t largest)
{
    const std::string digits = text.toStdString();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || error != std::errc() ||
        end != digits.data() + digits.size() || value > largest)
        return std::nullopt;
    return value;
}

// The parser's own complaints in the words of the other messages.
QString parseFailure(const QCommandLineParser& parser)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        return Words::tr("知らないオプションです: %1").arg(dashed(parser.unknownOptionNames().first()));
    }
    const QRegularExpressionMatch quoted = QRegularExpression("'([^']*)'").match(parser.errorText());
    const QString option = quoted.hasMatch() ? quoted.captured(1) : parser.errorText();
    if (parser.errorText().startsWith("Missing value")) return Words::tr("%1 に値がありません。").arg(option);
    if (parser.errorText().startsWith("Unexpected value")) return Words::tr("%1 は値をとりません。").arg(option);
    return parser.errorText();
}

std::variant<Request, Stop> checkedRequest(const QCommandLineParser& parser)
{
    const auto given = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    if (!parser.positionalArguments().isEmpty())
        return misuse(Words::tr("余分な引数があります: %1").arg(parser.positionalArguments().first()));
    for (const OptionSpec& option : optionSpecs()) {
        if (!option.switchOnly() && parser.values(option.names.first()).size() > 1)
            return misuse(Words::tr("%1 が 2 回以上指定されています。").arg(dashed(option.names.first())));
    }

    // Read before the parser (languageFromArguments): here only refused when it names no language.
    if (given("lang") && !languageNamed(parser.value("lang").toStdString()))
        return misuse(Words::tr("--lang は ja か en にして下さい。"));

    Request r;
    int tasks = 0;
    for (const auto& [name, task] : {std::pair{"list", Request::Task::List},
                                     {"nuclide", Request::Task::Nuclide},
                                     {"sheet", Request::Task::Sheet},
                                     {"all", Request::Task::All}}) {
        if (!given(name)) continue;
        ++tasks;
        r.task = task;
        if (task != Request::Task::All) r.subject = parser.value(QString::fromLatin1(name));
    }
    if (tasks != 1) return misuse(Words::tr("--list、--nuclide、--sheet、--all のどれか一つを指定して下さい。"));

    // What each task takes besides itself.
    const auto refuse = [&](std::initializer_list<const char*> names, const char* task) -> std::optional<Stop> {
        for (const char* name : names) {
            if (!given(name)) continue;
            return misuse(Words::tr("%1 は %2 と一緒には使えません。")
                              .arg(dashed(QString::fromLatin1(name)), QString::fromLatin1(task)));
        }
        return std::nullopt;
    };
    std::optional<Stop> refused;
    switch (r.task) {
    case Request::Task::List:
        refused = refuse({"with-daughter", "with-daughters", "mode", "summary", "export", "o", "shapes", "exchange"},
                         "--list");
        break;
    case Request::Task::Sheet: refused = refuse({"with-daughter", "with-daughters", "mode"}, "--sheet"); break;
    case Request::Task::All: refused = refuse({"mode", "summary"}, "--all"); break;
    case Request::Task::Nuclide: break;
    }
    if (refused) return *refused;

    if (given("with-daughter") && given("with-daughters"))
        return misuse(Words::tr("--with-daughter と --with-daughters はどちらか一つにして下さい。"));
    r.daughters = given("with-daughters") ? Daughters::Chain : given("with-daughter") ? Daughters::Secular : Daughters::None;
    r.summary = given("summary");
    if (given("shapes")) {
        const QString word = parser.value("shapes");
        if (word != "measured" && word != "evaluation")
            return misuse(Words::tr("--shapes は measured か evaluation にして下さい。"));
        r.shapes = word == "evaluation" ? ShapePolicy::Evaluation : ShapePolicy::Measured;
    }
    if (given("exchange")) {
        const QString word = parser.value("exchange");
        if (word != "on" && word != "off") return misuse(Words::tr("--exchange は on か off にして下さい。"));
        r.exchange = word == "on";
    }
    if (given("mode")) {
        const QString mode = parser.value("mode");
        if (mode != "beta-" && mode != "beta+" && mode != "alpha")
            return misuse(Words::tr("--mode は beta-、beta+ か alpha にして下さい。"));
        r.mode = mode == "beta-" ? DecayMode::BetaMinus : mode == "beta+" ? DecayMode::BetaPlus : DecayMode::Alpha;
    }
    if (given("export")) {
        r.format = exportFormatNamed(parser.value("export").toStdString());
        if (!r.format)
            return misuse(Words::tr("書き出しの形式「%1」はありません。%2 のどれかにして下さい。")
                              .arg(parser.value("export"), allFormatNames()));
        if (!given("o")) return misuse(Words::tr("--export には -o で書き出し先を指定して下さい。"));
        r.output = parser.value("o");
        if (r.output.isEmpty()) return misuse(Words::tr("-o に書き出し先の名前がありません。"));
        if (r.output == "-" && r.task == Request::Task::All)
            return misuse(Words::tr("--all には -o で書き出すフォルダを指定して下さい (- は使えません)。"));
        if (r.output == "-" && given("summary"))
            return misuse(Words::tr("-o - (標準出力) は --summary と一緒には使えません。"));
    } else if (given("o")) {
        return misuse(Words::tr("-o は --export と一緒に使います。"));
    }
    // The export options: with --export, and with a format that reads them.
    for (const OptionSpec& option : optionSpecs()) {
        if (!option.forExport || !parser.isSet(option.names.first())) continue;
        const QString name = dashed(option.names.first());
        if (!r.format) return misuse(Words::tr("%1 は --export と一緒に使います。").arg(name));
        if (option.uses && !(r.format->uses & option.uses))
            return misuse(Words::tr("%1 は --export %2 と一緒に使います。")
                              .arg(name, formatNames(exportFormatsUsing(option.uses))));
    }
    if ((r.task == Request::Task::Nuclide || r.task == Request::Task::Sheet) && !r.summary && !r.format)
        return misuse(Words::tr("--summary か --export で、何をするかを指定して下さい。"));
    if (r.task == Request::Task::All && !r.format)
        return misuse(Words::tr("--all には --export と -o (書き出すフォルダ) を指定して下さい。"));
    if (given("particles")) {
        const QString particles = parser.value("particles");
        if (particles != "electrons" && particles != "all") {
            QString message = Words::tr("--particles は electrons か all にして下さい。");
            if (wholeNumber(particles, UINT64_MAX)) message += Words::tr("粒子リストの粒子数は -n で指定します。");
            return misuse(message);
        }
        r.options.particles = particles == "all" ? ExportParticles::All : ExportParticles::Electrons;
    }
    if (given("n")) {
        const auto n = wholeNumber(parser.value("n"), kMaxMcplParticles);
        if (!n || *n < 1)
            return misuse(Words::tr("粒子数 -n は 1 から %1 までの整数にして下さい。").arg(kMaxMcplParticles));
        r.options.count = *n;
    }
    if (given("seed")) {
        const auto seed = wholeNumber(parser.value("seed"), UINT64_MAX);
        if (!seed) return misuse(Words::tr("--seed は 0 から %1 までの整数にして下さい。").arg(UINT64_MAX));
        r.options.seed = *seed;
    }
    r.options.gpsAppend = given("gps-append");
    if (given("mcnp-first")) {
        const auto first = wholeNumber(parser.value("mcnp-first"), kMaxMcnpFirst);
        if (!first || *first < 1)
            return misuse(Words::tr("--mcnp-first は 1 から %1 までの整数にして下さい。").arg(kMaxMcnpFirst));
        r.options.mcnpFirst = static_cast<int>(*first);
    }
    return r;
}

class CommandLine {
public:
    CommandLine(const Request& request, const QString& programFolder, QTextStream& out, QTextStream& err)
        : r_(request), programFolder_(programFolder), out_(out), err_(err)
    {}

    std::optional<Stop> run()
    {
        if (r_.task == Request::Task::Sheet) return sheet();
        auto loaded = openNuclideLibrary(programFolder_.toStdString());
        if (auto* problem = std::get_if<LocalText>(&loaded)) return failure(oneLine(translated(*problem)));
        const NuclideTable& table = std::get<NuclideTable>(loaded);
        if (r_.task == Request::Task::List) return list(table);
        auto measured = measuredShapesBeside(programFolder_.toStdString());
        if (auto* problem = std::get_if<LocalText>(&measured)) return failure(translated(*problem));
        const auto& measuredTable = std::get<std::optional<MeasuredShapeTable>>(measured);
        measured_ = measuredTable ? &*measuredTable : nullptr;
        switch (r_.task) {
        case Request::Task::List: break;
        case Request::Task::Nuclide: return nuclide(table);
        case Request::Task::All: return all(table);
        case Request::Task::Sheet: break;
        }
        return std::nullopt;
    }

private:
    std::optional<Stop> list(const NuclideTable& table)
    {
        const std::vector<std::size_t> found = searchNuclides(table, r_.subject.toStdString());
        if (found.empty())
            return failure(Words::tr("「%1」に一致する核種はライブラリにありません。").arg(r_.subject));
        // A header line names the columns: the mean is the evaluation's, not a computed one.
        out_ << matchHeader().join('\t') << '\n';
        for (std::size_t i : found) out_ << matchTexts(table, table.nuclides[i]).join('\t') << '\n';
        return std::nullopt;
    }

    std::optional<Stop> nuclide(const NuclideTable& table)
    {
        std::vector<std::size_t> named = nuclidesNamed(table, r_.subject.toStdString());
        if (named.empty())
            return failure(Words::tr("「%1」という核種はライブラリにありません (kestrel --list %1 で探せます)。")
                               .arg(r_.subject));
        if (r_.mode) {
            std::erase_if(named, [&](std::size_t i) { return table.nuclides[i].mode != *r_.mode; });
            if (named.empty())
                return failure(Words::tr("%1 の %2 のデータはライブラリにありません。")
                                   .arg(r_.subject, QString::fromLatin1(decayModeCode(*r_.mode))));
        }
        // Of several data sets, the one that emits electrons where only one does.
        if (named.size() > 1) {
            std::vector<std::size_t> emitting = named;
            std::erase_if(emitting, [&](std::size_t i) { return !emitsElectrons(table.nuclides[i]); });
            if (emitting.size() == 1) named = emitting;
        }
        if (named.size() > 1) {
            QStringList modes;
            for (std::size_t i : named) modes << QString::fromLatin1(decayModeCode(table.nuclides[i].mode));
            return misuse(Words::tr("%1 には %2 のデータがあります。--mode で選んで下さい。")
                              .arg(fromStd(table.nuclides[named.front()].name), modes.join(", ")));
        }
        const EvaluatedNuclide& chosen = table.nuclides[named.front()];
        if (r_.daughters == Daughters::Secular && !secularDaughter(table, chosen))
            note(Words::tr("%1 には放射平衡になる短寿命の娘核種がありません。").arg(fromStd(chosen.name)));
        if (r_.daughters == Daughters::Chain && decayChain(table, chosen).size() == 1)
            note(Words::tr("%1 には放射平衡になる短寿命の娘核種がありません。").arg(fromStd(chosen.name)));
        const LibraryDecay decay = libraryDecayFor(table, chosen, r_.daughters);
        if (!decay.refusal.empty()) return failure(fromStd(decay.decay.name) + ": " + translated(decay.refusal));
        for (const LocalText& text : decay.leftOut) note(fromStd(decay.decay.name) + ": " + translated(text));
        LibraryDecay chosenPhysics = decay;
        applyChoices(chosenPhysics.decay.choices);
        return computed(recognisedDecay(table, measured_, chosenPhysics), table.source);
    }

    std::optional<Stop> sheet()
    {
        // As the solver reads its input: a regular file, and no more than it would read.
        constexpr qint64 kMaxSheetBytes = 1 << 20;
        QFile file(r_.subject);
        const QFileInfo info(r_.subject);
        if (!info.exists()) return failure(Words::tr("入力シート %1 が見つかりません。").arg(r_.subject));
        if (!info.isFile())
            return failure(Words::tr("入力シート %1 は通常のファイルではありません。").arg(r_.subject));
        if (!file.open(QIODevice::ReadOnly))
            return failure(Words::tr("入力シート %1 を読めませんでした: %2").arg(r_.subject, file.errorString()));
        const QByteArray bytes = file.read(kMaxSheetBytes + 1);
        if (bytes.size() > kMaxSheetBytes)
            return failure(Words::tr("入力シート %1 が大きすぎます (1 MiB まで)。").arg(r_.subject));
        const ParsedInput parsed =
            parseInputSheet(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (const auto* error = std::get_if<InputError>(&parsed))
            return failure(Words::tr("入力シート %1 の %2 行目: %3")
                               .arg(r_.subject)
                               .arg(error->line)
                               .arg(translated(error->reason)));
        InputSheet sheet = std::get<InputSheet>(parsed);
        // The options choose over the file's own sections.
        if (r_.shapes) sheet.extension.shapePolicy = r_.shapes;
        if (r_.exchange) sheet.extension.exchange = r_.exchange;
        const SheetNuclideData data = nuclideDataFor(programFolder_.toStdString(), nuclidesToRecognise(sheet));
        if (data.fault) return failure(translated(*data.fault));
        auto built = decayOfInput(sheet, data.table ? &*data.table : nullptr, data.measured ? &*data.measured : nullptr);
        if (const auto* refused = std::get_if<ShapeRefusal>(&built))
            return failure(Words::tr("入力シート %1 の %2 行目: %3")
                               .arg(r_.subject)
                               .arg(refused->line)
                               .arg(translated(refused->reason)));
        return computed(std::get<DecayModel>(built), info.fileName().toStdString());
    }

    void applyChoices(PhysicsChoices& choices) const
    {
        if (r_.shapes) choices.shapes = *r_.shapes;
        if (r_.exchange) choices.exchange = *r_.exchange;
    }

    // The numbers and the file of one decay, refused alike when the decay gives no result.
    std::optional<Stop> computed(const DecayModel& decay, const std::string& dataSource)
    {
        const QString name = fromStd(decay.name);
        // A name is printed and written into files: a tab would break the summary's rows, an
        // escape drive the terminal.
        if (!isPrintableText(decay.name))
            return failure(Words::tr("名前「%1」に制御文字 (タブ、改行、エスケープなど) があるため、数値もファイルも出せません。")
                               .arg(QString(name).replace(QRegularExpression("[\\x00-\\x1f\\x7f]"), "?")));
        // What the data covers, where not the whole decay: said once, beside the numbers and the file.
        if (const auto coverage = coverageText(decay)) note(translated(*coverage));
        if (r_.summary) {
            const DecayReport report = reportOf(decay);
            if (const auto fault = decayNumbersFault(report)) return failure(name + ": " + translated(*fault));
            printSummary(report);
        }
        if (!r_.format) return std::nullopt;
        auto spectrum = checkedExportSpectrum(decay, dataSource);
        if (const auto* fault = std::get_if<LocalText>(&spectrum))
            return failure(Words::tr("%1 を書き出せませんでした: %2").arg(r_.output, translated(*fault)));
        return write(std::get<ExportSpectrum>(spectrum));
    }

    std::optional<Stop> all(const NuclideTable& table)
    {
        const QString folder = r_.output;
        if (!QDir().mkpath(folder))
            return failure(Words::tr("書き出すフォルダ %1 を作れませんでした。").arg(folder));
        PhysicsChoices choices;
        applyChoices(choices);
        const LibraryExportOutcome outcome = exportLibrary(table, measured_, pathOf(folder), *r_.format, r_.options, choices,
                                                           r_.daughters, std::thread::hardware_concurrency());
        if (outcome.stopped) {
            const LibraryExportFailure& stop = *std::find_if(
                outcome.failures.begin(), outcome.failures.end(),
                [](const LibraryExportFailure& f) { return stopsEveryFile(f.result.write); });
            return failure(Words::tr("%1 を書き出せなかったため、書き出しを止めました (%2 個は書き出しました): %3")
                               .arg(fromStd(stop.file))
                               .arg(outcome.written)
                               .arg(spectrumFileFailureText(stop.result)));
        }
        if (!outcome.failures.empty()) {
            const LibraryExportFailure& first = outcome.failures.front();
            return failure(
                Words::tr("%1 個のファイルを書き出せませんでした (%2 個は書き出しました)。最初の %3: %4")
                    .arg(outcome.failures.size())
                    .arg(outcome.written)
                    .arg(fromStd(first.file), spectrumFileFailureText(first.result)));
        }
        out_ << Words::tr("%1 個のファイルを %2 に書き出しました (シートに入力できない %3 個のデータセットを除く)。\n")
                    .arg(outcome.written)
                    .arg(folder)
                    .arg(outcome.notFillable);
        return std::nullopt;
    }

    void printSummary(const DecayReport& report)
    {
        // A third column, the 1σ, after the two that scripts read.
        for (const NumberRow& row : decayNumberRows(report)) out_ << numberRowText(row) << '\n';
        out_.flush();
    }

    std::optional<Stop> write(const ExportSpectrum& spectrum)
    {
        // "-" is standard output, which the writer writes to as a stream.
        const SpectrumFileResult result =
            writeSpectrumFile(pathOf(r_.output == "-" ? QStringLiteral("/dev/stdout") : r_.output), spectrum,
                              *r_.format, r_.options);
        if (result.ok()) return std::nullopt;
        return failure(Words::tr("%1 を書き出せませんでした: %2").arg(r_.output, spectrumFileFailureText(result)));
    }

    void note(const QString& text) { err_ << "kestrel: " << Words::tr("注意: %1").arg(text) << '\n'; }

    const Request& r_;
    QString programFolder_;
    const MeasuredShapeTable* measured_ = nullptr;  // beside the program, where there is one
    QTextStream& out_;
    QTextStream& err_;
};

}  // namespace

QStringList withoutWindowOptions(const QStringList& arguments)
{
    // The options QGuiApplication and QApplication take for themselves (one dash or two), with a
    // value of their own (as the next argument or after "=") or alone.
    static const QStringList withValue{"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                       "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display",
                                       "geometry", "title", "name", "visual", "qmljsdebugger", "fontengine"};
    static const QStringList alone{"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        if (i == 0 || !option.startsWith('-') || option == "-" || option == "--") {
            kept << option;
            continue;
        }
        option.remove(0, option.startsWith("--") ? 2 : 1);
        const QString name = option.section('=', 0, 0);
        if (withValue.contains(name)) {
            if (!option.contains('=')) ++i;  // its value follows
            continue;
        }
        if (!alone.contains(name)) kept << arguments[i];
    }
    return kept;
}

bool argumentsStartWindow(const QStringList& given)
{
    // A language chosen for the window alone still starts it; one the program does not speak is
    // left for the parser to refuse. Qt's own window options say nothing either way: what is left
    // decides.
    QStringList arguments = withoutWindowOptions(given);
    for (qsizetype i = 1; i < arguments.size();) {
        const bool separate = arguments[i] == "--lang" && i + 1 < arguments.size();
        const QString code = separate ? arguments[i + 1] : arguments[i].section('=', 1);
        if ((separate || arguments[i].startsWith("--lang=")) && languageNamed(code.toStdString()))
            arguments.remove(i, separate ? 2 : 1);
        else
            ++i;
    }
    return arguments.size() <= 1;
}

int runCommandLine(const QStringList& arguments, const QString& programFolder, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    for (const OptionSpec& option : optionSpecs())
        parser.addOption(option.switchOnly()
                             ? QCommandLineOption(option.names, Words::tr(option.help))
                             : QCommandLineOption(option.names, Words::tr(option.help), Words::tr(option.valueName)));
    const auto stop = [&](const Stop& s) {
        err << "kestrel: " << s.message << '\n';
        if (s.status == kCommandLineMisused) err << usage() << '\n';
        err.flush();
        out.flush();
        return static_cast<int>(s.status);
    };
    if (!parser.parse(withoutWindowOptions(arguments))) return stop(misuse(parseFailure(parser)));
    if (parser.isSet("help")) {
        out << helpText();
        out.flush();
        return kCommandLineDone;
    }
    if (parser.isSet("version")) {
        out << "Kestrel " << kKestrelVersion << '\n';
        out.flush();
        return kCommandLineDone;
    }
    const auto request = checkedRequest(parser);
    if (const auto* problem = std::get_if<Stop>(&request)) return stop(*problem);
    CommandLine commandLine(std::get<Request>(request), programFolder, out, err);
    if (const auto problem = commandLine.run()) return stop(*problem);
    out.flush();
    err.flush();
    return kCommandLineDone;
}

}  // namespace kestrel
