#include "library/nuclide_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <algorithm>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "data/damaged_nuclide_files.h"
#include "library/library_fixture.h"
#include "common/sheet.h"
#include "decay/decay_build.h"
#include "decay/decay_report.h"

namespace kestrel {
namespace {

using testing::fixtureTable;
using testing::named;
using testing::realTable;

std::vector<std::string> namesFound(const NuclideTable& table, const std::string& text)
{
    std::vector<std::string> names;
    for (std::size_t i : searchNuclides(table, text)) names.push_back(table.nuclides[i].name);
    return names;
}

TEST(NuclideSearch, FindsEveryWrittenFormElementsIsomersAndMassNumbers)
{
    const NuclideTable table = fixtureTable();
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"137-Cs", {"137-Cs"}},
        {"Cs-137", {"137-Cs"}},
        {"cs137", {"137-Cs"}},
        {"137cs", {"137-Cs"}},
        {" CS 137 ", {"137-Cs"}},
        {"Cs", {"134-Cs", "134-Cs", "137-Cs"}},
        {"cs", {"134-Cs", "134-Cs", "137-Cs"}},
        {"99m-Tc", {"99m-Tc"}},
        {"Tc-99m", {"99m-Tc"}},
        {"tc99", {"99-Tc"}},
        {"Tc", {"99-Tc", "99m-Tc"}},
        {"90", {"90-Sr", "90-Y", "90m-Y"}},
        {"Y-90", {"90-Y"}},
        {"cs13", {"134-Cs", "134-Cs", "137-Cs"}},  // no exact name yet: what the typing leads to
        {"14", {}},
        {"C", {}},
        {"Xx-1", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(namesFound(table, c.text), c.expected) << c.text;
}

TEST(NuclideSearch, FindsIsomersAndBothModesInTheProgramData)
{
    const NuclideTable table = realTable();
    EXPECT_EQ(namesFound(table, "Tc-99m"), std::vector<std::string>{"99m-Tc"});
    EXPECT_EQ(namesFound(table, "40K"), (std::vector<std::string>{"40-K", "40-K"}));
    EXPECT_GE(namesFound(table, "Cs").size(), 20u);
}

TEST(SecularDaughter, OnlyAShortLivedBetaDaughterOfTheSameMode)
{
    const NuclideTable table = fixtureTable();
    struct Case {
        const char* parent;
        const char* daughter;  // nullptr: none
    };
    const Case cases[] = {
        {"90-Sr", "90-Y"},  // the ground state, not the isomer 90m-Y
        {"90-Y", nullptr},  // 90-Zr is stable
        {"137-Cs", nullptr},  // 137-Ba is stable
        {"140-Ba", nullptr},  // 140-La lives only eight times shorter: no secular equilibrium
        {"99m-Tc", nullptr},
    };
    for (const Case& c : cases) {
        const EvaluatedNuclide* d = secularDaughter(table, *named(table, c.parent));
        EXPECT_EQ(d ? d->name : "", c.daughter ? c.daughter : "") << c.parent;
    }
    const NuclideTable real = realTable();
    for (const auto& [parent, daughter] : std::map<std::string, std::string>{
             {"90-Sr", "90-Y"}, {"144-Ce", "144-Pr"}, {"106-Ru", "106-Rh"}, {"210-Pb", "210-Bi"}}) {
        const EvaluatedNuclide* d = secularDaughter(real, *named(real, parent));
        EXPECT_EQ(d ? d->name : "", daughter) << parent;
    }
}

TEST(SheetFill, Cs137FromTheProgramDataHasTwoBranchesAndTheLinesOfThe662KeVTransition)
{
    const NuclideTable table = realTable();
    const SheetFill fill = sheetFillFor(table, *named(table, "137-Cs"), false);
    EXPECT_EQ(fill.refusal, "");
    EXPECT_EQ(fill.name, "137-Cs");
    EXPECT_EQ(fill.massNumber, 137);
    EXPECT_EQ(fill.atomicNumber, 55);
    EXPECT_TRUE(fill.betaMinus);
    // The evaluated 514 keV (94.7 %) and 1176 keV (5.3 %) branches; the 892 keV one (6e-4 %) adds nothing.
    ASSERT_EQ(fill.branches.size(), 2u);
    auto branchNear = [&](double keV) {
        for (const auto& b : fill.branches)
            if (std::abs(b.energyKeV - keV) < 1.0) return b.percentPerDecay;
        return -1.0;
    };
    EXPECT_NEAR(branchNear(514.0), 94.7, 0.1);
    EXPECT_NEAR(branchNear(1176.0), 5.3, 0.1);
    // K and L of the 661.7 keV γ: 661.66 keV less the binding energies of Ba (37.4 and ~5.6 keV).
    std::map<std::string, FillRow> lines;
    for (const auto& l : fill.lines) lines[l.shell] = l;
    ASSERT_TRUE(lines.count("K") && lines.count("L"));
    EXPECT_NEAR(lines["K"].energyKeV, 624.2, 0.3);
    EXPECT_NEAR(lines["K"].percentPerDecay, 7.79, 0.05);
    EXPECT_NEAR(lines["L"].energyKeV, 656.0, 0.5);
    EXPECT_NEAR(lines["L"].percentPerDecay, 1.40, 0.03);
}

TEST(SheetFill, SecularDaughterAddsItsBranchesScaledByTheParentsBranching)
{
    NuclideTable table = fixtureTable();
    struct Case {
        double parentBranching;
        bool withDaughter;
        const char* name;
        std::vector<std::pair<double, double>> branches;  // keV, %
    };
    const Case cases[] = {
        {100, false, "90-Sr", {{545.9, 100}}},
        {100, true, "90-Sr+90-Y", {{517.76, 0.0115}, {545.9, 100}, {2278.5, 99.99}}},
        {50, true, "90-Sr+90-Y", {{517.76, 0.00575}, {545.9, 100}, {2278.5, 49.995}}},
    };
    for (const Case& c : cases) {
        EvaluatedNuclide parent = *named(table, "90-Sr");
        parent.modeBranchingPercent = c.parentBranching;
        const SheetFill fill = sheetFillFor(table, parent, c.withDaughter);
        EXPECT_EQ(fill.name, c.name);
        EXPECT_EQ(fill.atomicNumber, 38) << "one sheet, the parent's Z";
        ASSERT_EQ(fill.branches.size(), c.branches.size()) << c.name;
        for (std::size_t i = 0; i < c.branches.size(); ++i) {
            EXPECT_DOUBLE_EQ(fill.branches[i].energyKeV, c.branches[i].first);
            EXPECT_NEAR(fill.branches[i].percentPerDecay, c.branches[i].second, 1e-9);
        }
    }
    // 90-Sr with 90-Y from the program data: its one branch plus the two of 90-Y that carry weight.
    const NuclideTable real = realTable();
    const SheetFill both = sheetFillFor(real, *named(real, "90-Sr"), true);
    ASSERT_EQ(both.branches.size(), 3u);
    EXPECT_EQ(both.branches[0].nuclide, "90-Y");
    EXPECT_EQ(both.branches[1].nuclide, "90-Sr");
    EXPECT_NEAR(both.branches[2].energyKeV, 2278.5, 1.0);
    EXPECT_NEAR(both.branches[2].percentPerDecay, 99.99, 0.01);
}

TEST(SheetFill, KeepsTheStrongestFifteenBranchesAndFiveLinesAndSaysWhatIsLeft)
{
    std::string text = "N 200-Xx 80 200 0 B- 81 1000 100 - 1 s\nU - - - -\n";
    for (int i = 1; i <= 18; ++i) text += "B " + std::to_string(100 * i) + " " + std::to_string(0.5 * i) + " A - - - -\n";
    for (int i = 1; i <= 7; ++i) text += "E K " + std::to_string(50 * i) + " 0." + std::to_string(i) + " - -\n";
    const NuclideTable table = testing::parsedTable(text);
    const SheetFill fill = sheetFillFor(table, table.nuclides.at(0), false);
    ASSERT_EQ(fill.branches.size(), 15u);
    EXPECT_EQ(fill.branches.front().energyKeV, 400.0);  // 0.5, 1 and 1.5 % are the weakest
    EXPECT_EQ(fill.branches.back().energyKeV, 1800.0);
    ASSERT_EQ(fill.lines.size(), 5u);
    EXPECT_EQ(fill.lines.front().energyKeV, 150.0);
    EXPECT_EQ(fill.notes,
              (std::vector<std::string>{"β線: シートの外に 3 本, 合計 3 %", "内部転換電子: シートの外に 2 本, 合計 0.3 %"}));

    // A remainder of a hundred or more is written out, never in exponent form. No data set of the
    // file adds up to more than its decays, so the table is made here.
    NuclideTable heavyTable = testing::parsedTable("N 200-Xx 80 200 0 B- 81 1000 100 - 1 s\nU - - - -\nS no-lines\n");
    for (int i = 1; i <= 18; ++i) {
        EvaluatedBranch b;
        b.endpointKeV = 100.0 * i;
        b.percentPerDecay = 40.0;
        b.type = "A";
        heavyTable.nuclides.at(0).branches.push_back(b);
    }
    EXPECT_EQ(sheetFillFor(heavyTable, heavyTable.nuclides.at(0), false).notes,
              (std::vector<std::string>{"200-Xx: 電子と光子の放出線がありません", "β線: シートの外に 3 本, 合計 120 %"}));

    const NuclideTable real = realTable();
    const SheetFill la140 = sheetFillFor(real, *named(real, "140-La"), false);
    EXPECT_EQ(la140.branches.size(), 15u);
    EXPECT_EQ(std::count_if(la140.notes.begin(), la140.notes.end(),
                            [](const std::string& n) { return n.starts_with("β線: シートの外に 4 本, 合計 "); }),
              1);
}

TEST(SheetFill, SkippedAndUnusableEntriesAreNotedOrRefused)
{
    const NuclideTable table = fixtureTable();
    const SheetFill cs = sheetFillFor(table, *named(table, "137-Cs"), false);
    EXPECT_EQ(
        cs.notes,
        (std::vector<std::string>{"137-Cs: 強度のない分岐を除外 (準位 283 keV)", "β線: シートの外に 1 本, 合計 0.00058 %"}));
    const SheetFill ec = sheetFillFor(table, *named(table, "134-Cs", DecayMode::BetaPlus), false);
    EXPECT_EQ(ec.refusal, "このデータにはβ線も、内部転換電子・オージェ電子の線もありません (計算する電子がありません)。");
    EXPECT_FALSE(ec.notes.empty());
    EXPECT_EQ(sheetFillFor(table, *named(table, "1-n"), false).refusal,
              "この原子番号・質量数ではスペクトルを計算できません。")
        << "the compute command would refuse Z = 0";
    const SheetFill li9 = sheetFillFor(table, *named(table, "9-Li"), false);
    ASSERT_EQ(li9.branches.size(), 1u);
    EXPECT_EQ(li9.branches[0].energyKeV, 3.0);
    EXPECT_EQ(li9.notes, std::vector<std::string>{"β線: 6 MeV を超える 2 本 (合計 89 %) を除外"});
}

// --nuclide names one nuclide: every written form, both modes where the table has them, never an
// element, a mass number or the beginning of a name.
TEST(NuclidesNamed, OneNuclideInEveryWrittenForm)
{
    const NuclideTable table = fixtureTable();
    const auto names = [&](const char* text) {
        std::vector<std::string> found;
        for (std::size_t i : nuclidesNamed(table, text))
            found.push_back(table.nuclides[i].name + (table.nuclides[i].mode == DecayMode::BetaPlus ? "+" : "-"));
        return found;
    };
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"137-Cs", {"137-Cs-"}},
        {"Cs-137", {"137-Cs-"}},
        {"cs137", {"137-Cs-"}},
        {"137CS", {"137-Cs-"}},
        {"99m-Tc", {"99m-Tc-"}},
        {"Tc-99m", {"99m-Tc-"}},
        {"134-Cs", {"134-Cs-", "134-Cs+"}},
        {"Cs", {}},
        {"137", {}},
        {"13", {}},
        {"137-C", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(names(text), expected) << text;
}

// The command line's rows: every branch and line of the data set and its daughter (beyond the
// sheet's 15 and 5, the weak ones included) up to 6 MeV, in MeV as written, the lines named.
TEST(LibraryDecay, EveryRowUpToSixMeVAndTheFillsRefusal)
{
    std::string text = "N 200-Xx 80 200 0 B- 81 1000 100 - 1 s\nU - - - -\n";
    for (int i = 1; i <= 18; ++i) text += "B " + std::to_string(100 * i) + " " + std::to_string(0.5 * i) + " A - - - -\n";
    text += "B 6500 0.5 A - - - -\n";
    for (int i = 1; i <= 7; ++i) text += "E K " + std::to_string(50 * i) + " 0." + std::to_string(i) + " - -\n";
    text += "E L 300.07 0.0001 - -\nG 300 2 -\n";
    const NuclideTable table = testing::parsedTable(text);
    const LibraryDecay decay = libraryDecayFor(table, table.nuclides.at(0), false);
    EXPECT_EQ(decay.refusal, "");
    const DecayModel& model = decay.decay;
    EXPECT_EQ(model.transition, (Transition{80, 81, 200}));
    ASSERT_EQ(model.branches.size(), 18u);
    // The sheet's 15 strongest first, by energy, then the rest, by energy.
    EXPECT_EQ(decay.sheetBranches, 15u);
    EXPECT_EQ(model.branches[0].endpointMeV, 0.4);
    EXPECT_EQ(model.branches[0].ratioPercent, 2.0);
    EXPECT_EQ(model.branches[0].origin, RowOrigin::Sheet);
    EXPECT_EQ(model.branches[15].endpointMeV, 0.1);
    EXPECT_EQ(model.branches[15].origin, RowOrigin::Library);
    ASSERT_EQ(model.lines.size(), 9u) << "every conversion line, then the γ line";
    EXPECT_EQ(model.lines[8].kind, LineKind::Gamma);
    EXPECT_EQ(decay.sheetLines, 5u);
    EXPECT_EQ(model.lines[4].energyMeV, 0.35);
    EXPECT_EQ(model.lines[7].energyMeV, 0.30007) << "as written, not 300.07 / 1000; the weak L line after the sheet's";
    EXPECT_EQ(model.lines[7].label, "L");
    EXPECT_EQ(model.lines[6].label, "K");
    EXPECT_EQ(decay.leftOut, std::vector<std::string>{"β線: 6 MeV を超える 1 本 (合計 0.5 %) を除外"});
    EXPECT_EQ(decay.beyondSheet,
              (std::vector<std::string>{"β線: シートの外に 3 本, 合計 3 %", "内部転換電子: シートの外に 3 本, 合計 0.3 %"}));

    const NuclideTable fixture = fixtureTable();
    const LibraryDecay chain = libraryDecayFor(fixture, *named(fixture, "90-Sr"), true);
    EXPECT_EQ(chain.decay.name, "90-Sr+90-Y");
    EXPECT_EQ(chain.decay.branches.size(), 3u) << "the daughter's weak 517.76 keV branch too";
    EXPECT_EQ(libraryDecayFor(fixture, *named(fixture, "1-n"), false).refusal,
              "この原子番号・質量数ではスペクトルを計算できません。");
    const LibraryDecay cs = libraryDecayFor(fixture, *named(fixture, "137-Cs"), false);
    ASSERT_EQ(cs.decay.branches.size(), 3u) << "the 0.00058 % branch the sheet leaves to the library's part";
    EXPECT_EQ(cs.sheetBranches, 2u);
    EXPECT_EQ(cs.decay.branches[0].endpointMeV, 0.51403);
    std::vector<std::string> labels;
    for (const DecayLine& l : cs.decay.lines)
        if (l.kind == LineKind::Conversion) labels.push_back(l.name());
    EXPECT_EQ(labels, (std::vector<std::string>{"K", "L", "M", "N+"}));
}

TEST(SheetFill, TheSheetHoldsTheFillAndEmptyRowsBeyondTheCounts)
{
    const NuclideTable table = fixtureTable();
    const Sheet sheet = sheetOf(sheetFillFor(table, *named(table, "137-Cs"), false));
    EXPECT_EQ(sheet.name, "137-Cs");
    EXPECT_EQ(sheet.massNumber, "137");
    EXPECT_EQ(sheet.atomicNumber, "55");
    EXPECT_TRUE(sheet.betaMinus);
    EXPECT_EQ(sheet.betaCount, "2");
    EXPECT_EQ(sheet.conversionCount, "4");
    const std::vector<std::pair<std::string, std::string>> beta = {{"0.51403", "94.7"}, {"1.176", "5.3"}};
    const std::vector<std::pair<std::string, std::string>> lines = {{"0.62422", "7.787"}, {"0.65604", "1.402"}};
    for (std::size_t r = 0; r < sheet.betaRows.size(); ++r) {
        const auto expected = r < beta.size() ? beta[r] : std::pair<std::string, std::string>{};
        EXPECT_EQ(sheet.betaRows[r].energy, expected.first) << "beta row " << r + 1;
        EXPECT_EQ(sheet.betaRows[r].ratio, expected.second) << "beta row " << r + 1;
    }
    for (std::size_t r = 0; r < lines.size(); ++r) {
        EXPECT_EQ(sheet.conversionRows[r].energy, lines[r].first) << "line " << r + 1;
        EXPECT_EQ(sheet.conversionRows[r].ratio, lines[r].second) << "line " << r + 1;
    }
    EXPECT_EQ(sheet.conversionRows[4].energy, "") << "rows beyond the count are empty";
}

TEST(LibraryLoad, MissingEmptyOrBrokenFilesGiveAReasonNeverATable)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kestrel-library-load-" + std::to_string(::getpid()));
    struct Case {
        const char* contents;  // nullptr: no file
        const char* reason;  // nullptr: loads
    };
    const Case cases[] = {
        {nullptr, "が見つかりません"},
        {"", "核種がありません"},
        {"N 137-Cs 55\n", "壊れています (1 行目"},
        {"# source x\nB 514 94 1U -\n", "壊れています (2 行目"},
        {testing::kLibraryFixture, nullptr},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.contents) std::ofstream(folder / kNuclideDataFileName) << c.contents;
        const auto loaded = loadNuclideLibrary(folder.string());
        if (c.reason) {
            ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << c.reason;
            EXPECT_NE(std::get<std::string>(loaded).find(c.reason), std::string::npos) << std::get<std::string>(loaded);
        } else {
            ASSERT_TRUE(std::holds_alternative<NuclideTable>(loaded));
            EXPECT_EQ(std::get<NuclideTable>(loaded).source, "test fixture");
        }
    }
    fs::remove_all(folder);
}

// A damaged file is refused as the solver refuses it, with the data reader's line and reason.
TEST(LibraryLoad, DamagedFilesAreRefusedWithTheLineTheSolverNames)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kestrel-library-damaged-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ifstream in(KESTREL_NUCLIDE_DATA_FILE, std::ios::binary);
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const testing::DamagedNuclideFile& damaged : testing::damagedNuclideFiles(shipped)) {
        std::ofstream(folder / kNuclideDataFileName, std::ios::binary) << damaged.text;
        const auto loaded = loadNuclideLibrary(folder.string());
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << damaged.what;
        const std::string& message = std::get<std::string>(loaded);
        const std::string expected = std::string(damaged.reason) == "データセットがありません"
            ? std::string("核種がありません")
            : "壊れています (" + std::to_string(damaged.line) + " 行目: ";
        EXPECT_NE(message.find(expected), std::string::npos) << damaged.what << ": " << message;
        EXPECT_NE(message.find((folder / kNuclideDataFileName).string()), std::string::npos) << message;
    }
    fs::remove_all(folder);
}

// A folder, a pipe or a device of that name is there but no file: said so, not "not found".
TEST(LibraryLoad, AFolderPipeOrDeviceIsNoRegularFile)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kestrel-library-no-file-" + std::to_string(::getpid()));
    const fs::path path = folder / kNuclideDataFileName;
    const std::function<void()> makers[] = {
        [&] { fs::create_directory(path); },
        [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
        [&] { fs::create_symlink("/dev/null", path); },
    };
    for (const auto& make : makers) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        make();
        const auto loaded = loadNuclideLibrary(folder.string());
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
        EXPECT_NE(std::get<std::string>(loaded).find("通常のファイルではありません"), std::string::npos)
            << std::get<std::string>(loaded);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

const NuclideTable& shippedTable()
{
    static const NuclideTable table = testing::realTable();
    return table;
}

// The data sets without a β branch (electron capture, α) compute from their lines, every data set
// gains the electrons and photons that follow its vacancies, and 137-Cs's K and L Auger electrons
// per decay agree with the DDEP evaluation (0.0076 and 0.0728) within 10 %.
TEST(LibraryDecay, EveryKindOfDataSetComputesWithItsAtomicLines)
{
    const NuclideTable& table = shippedTable();
    const struct {
        const char* name;
        DecayMode mode;
    } cases[] = {{"125-I", DecayMode::BetaPlus}, {"111-In", DecayMode::BetaPlus}, {"67-Ga", DecayMode::BetaPlus},
                 {"201-Tl", DecayMode::BetaPlus}, {"241-Am", DecayMode::Alpha},   {"223-Ra", DecayMode::Alpha},
                 {"137-Cs", DecayMode::BetaMinus}};
    for (const auto& c : cases) {
        const EvaluatedNuclide* n = named(table, c.name, c.mode);
        ASSERT_NE(n, nullptr);
        const LibraryDecay decay = libraryDecayFor(table, *n, Daughters::None);
        ASSERT_EQ(decay.refusal, "") << c.name;
        DecayModel model = decay.decay;
        recogniseShapes(model, &table, nullptr);
        const DecayReport report = reportOf(model);
        EXPECT_EQ(decayNumbersFault(report), std::nullopt) << c.name;
        EXPECT_GT(report.of(LineKind::Auger).perDecay, 0.0) << c.name;
        EXPECT_GT(report.of(LineKind::XRay).perDecay, 0.0) << c.name;
        EXPECT_GT(report.electronsPerDecay(), report.of(LineKind::Auger).perDecay) << c.name;
        EXPECT_EQ(report.decay.mode, c.mode) << c.name;
        // The sheet takes what it can; the rest, Auger lines and photons among them, stays beyond it.
        const SheetFill fill = sheetFillFor(table, *n, Daughters::None);
        EXPECT_EQ(fill.refusal, "") << c.name;
        EXPECT_EQ(fill.branches.size(), decay.sheetBranches) << c.name;
        for (std::size_t i = decay.sheetLines; i < model.lines.size(); ++i)
            EXPECT_EQ(model.lines[i].origin, RowOrigin::Library) << c.name;
    }

    const LibraryDecay cs = libraryDecayFor(table, *named(table, "137-Cs"), Daughters::None);
    double k = 0.0, l = 0.0;
    for (const DecayLine& line : cs.decay.lines) {
        if (line.kind != LineKind::Auger) continue;
        if (line.label.front() == 'K') k += line.ratioPercent / 100.0;
        if (line.label.front() == 'L') l += line.ratioPercent / 100.0;
    }
    EXPECT_NEAR(k, 0.0076, 0.1 * 0.0076);
    EXPECT_NEAR(l, 0.0728, 0.1 * 0.0728);

    // A data set whose decay emits no electron at all says why it gives nothing to compute.
    const NuclideTable photonsOnly =
        testing::parsedTable("N 200-Xx 80 200 0 B+ 79 1000 100 - 1 s\nU - - - -\nG 100 50 -\n");
    EXPECT_NE(libraryDecayFor(photonsOnly, photonsOnly.nuclides.at(0), Daughters::None).refusal.japanese().find(
                  "計算する電子がありません"),
              std::string::npos);
}

// A chain in equilibrium follows its short-lived daughters, each decay mode of each at the rate the
// branchings before it give, to the first long-lived or stable nuclide.
TEST(LibraryDecay, AChainFollowsItsShortLivedDaughters)
{
    const NuclideTable& table = shippedTable();
    const auto rates = [&](const char* name, DecayMode mode) {
        std::map<std::string, double> byName;
        // Every data set of a nuclide decays at the nuclide's rate, its branching within its rows.
        for (const ChainMember& m : decayChain(table, *named(table, name, mode))) byName[m.dataSet->name] = m.rate;
        return byName;
    };
    const auto radium = rates("226-Ra", DecayMode::Alpha);
    for (const char* member : {"226-Ra", "222-Rn", "218-Po", "214-Pb", "214-Bi", "214-Po"})
        EXPECT_EQ(radium.count(member), 1u) << member;
    EXPECT_EQ(radium.count("210-Pb"), 0u) << "22 years: the chain ends there";
    EXPECT_NEAR(radium.at("214-Bi"), 1.0, 1e-3);
    EXPECT_GT(radium.count("210-Tl"), 0u) << "214-Bi's 0.021 % α branch";
    EXPECT_NEAR(radium.at("214-Po"), 1.0, 1e-3);

    const auto actinium = rates("225-Ac", DecayMode::Alpha);
    for (const char* member : {"221-Fr", "217-At", "213-Bi", "213-Po", "209-Pb"})
        EXPECT_EQ(actinium.count(member), 1u) << member;
    EXPECT_EQ(actinium.count("209-Bi"), 0u) << "stable for any source";

    const auto strontium = rates("90-Sr", DecayMode::BetaMinus);
    EXPECT_EQ(strontium.size(), 2u);
    EXPECT_EQ(strontium.count("90-Y"), 1u);

    // Per decay of 226-Ra: about two β particles (214-Pb and 214-Bi), each branch on its own nucleus.
    const LibraryDecay chain = libraryDecayFor(table, *named(table, "226-Ra", DecayMode::Alpha), Daughters::Chain);
    ASSERT_EQ(chain.refusal, "");
    EXPECT_EQ(chain.decay.name, "226-Ra+daughters");
    double betas = 0.0;
    for (const DecayBranch& b : chain.decay.branches) {
        betas += b.ratioPercent / 100.0;
        ASSERT_TRUE(b.dataNucleus.has_value()) << b.source << " " << b.endpointMeV;
        EXPECT_EQ(b.dataNucleus->massNumber, std::stoi(b.source)) << b.source;
    }
    EXPECT_NEAR(betas, 2.0, 0.01);
}

// Where the data covers only part of the nuclide's decays, the words say what part.
TEST(LibraryDecay, TheWordsSayWhatTheDataCovers)
{
    const NuclideTable& table = shippedTable();
    const LibraryDecay technetium = libraryDecayFor(table, *named(table, "99m-Tc"), Daughters::None);
    const auto words = coverageText(technetium.decay);
    ASSERT_TRUE(words.has_value());
    EXPECT_NE(words->japanese().find("99m-Tc の崩壊の 0.0037 % (beta- 分岐)"), std::string::npos) << *words;
    EXPECT_NE(words->japanese().find("核異性体転移は同梱の評価済みデータにありません"), std::string::npos) << *words;
    EXPECT_NE(coverageNote(technetium.decay).find("0.0037 % of the decays of 99m-Tc"), std::string::npos);
    EXPECT_FALSE(coverageText(libraryDecayFor(table, *named(table, "137-Cs"), Daughters::None).decay).has_value());
}

}  // namespace
}  // namespace kestrel
