#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "results/export_target.h"
#include "results/result_text.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

class ExportTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kestrel-export-target-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        write("137-Cs.csv", testing::ResultText{}.text());
        write("90-Sr.csv", testing::ResultText{}.text());
        write("cut.csv", testing::ResultText{.points = 2999}.text());
        write("137-Cs-spectrum.csv", "# Kestrel 1.1.0: beta-decay electron spectrum of 137-Cs\n0,0.5,1e-3\n");
        write("notes.txt", "a note\n");
        fs::create_symlink(folder / "90-Sr.csv", folder / "link.csv");
        fs::create_directory(folder / "folder.csv");
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }

    fs::path folder;
};

// The result of the spectrum shown, under any spelling of its name, any saved result (through a
// link too: the link is how the folder holds it) and the solver's input are refused; anything
// else, existing or not, is the writer's to replace or refuse.
TEST_F(ExportTarget, RefusesResultsAndTheSolverInputOnly)
{
    const fs::path shown = folder / "137-Cs.csv";
    struct Case {
        fs::path target;
        ProtectedTarget expected;
    };
    const Case cases[] = {
        {shown, ProtectedTarget::ShownResult},
        {folder / "sub" / ".." / "137-Cs.csv", ProtectedTarget::ShownResult},
        {folder / "." / "137-Cs.csv", ProtectedTarget::ShownResult},
        {folder / "90-Sr.csv", ProtectedTarget::SavedResult},
        {folder / "link.csv", ProtectedTarget::SavedResult},
        {folder / "B2F.dat", ProtectedTarget::SolverInput},
        {folder / "sub" / "B2F.dat", ProtectedTarget::SolverInput},
        {folder / "137-Cs-spectrum.csv", ProtectedTarget::None},  // an export, not a result
        {folder / "cut.csv", ProtectedTarget::None},  // the reader refuses it: nothing readable is lost
        {folder / "notes.txt", ProtectedTarget::None},
        {folder / "new.csv", ProtectedTarget::None},
        {folder / "folder.csv", ProtectedTarget::None},  // the writer refuses a folder itself
        {folder / "sub" / "137-Cs.csv", ProtectedTarget::None},
        {folder / "b2f.dat", ProtectedTarget::None},
    };
    for (const Case& c : cases) EXPECT_EQ(protectedTarget(c.target, shown), c.expected) << c.target;
    // Without a spectrum shown its result is a saved result like any other.
    EXPECT_EQ(protectedTarget(shown), ProtectedTarget::SavedResult);
    // A shown result that has gone meanwhile still may not be taken by its export.
    fs::remove(shown);
    EXPECT_EQ(protectedTarget(shown, shown), ProtectedTarget::ShownResult);
    EXPECT_EQ(protectedTarget(shown), ProtectedTarget::None);
}

TEST_F(ExportTarget, RefusalNamesTheFile)
{
    EXPECT_EQ(protectedTargetText(ProtectedTarget::ShownResult, folder / "137-Cs.csv"),
              "137-Cs.csv は表示中のスペクトルの結果ファイルです。上書きすると読めなくなるため、別の名前にして下さい。");
    EXPECT_EQ(protectedTargetText(ProtectedTarget::SavedResult, "90-Sr.csv"),
              "90-Sr.csv は保存された計算結果です。上書きすると読めなくなるため、別の名前にして下さい。");
    EXPECT_EQ(protectedTargetText(ProtectedTarget::SolverInput, folder / "B2F.dat"),
              "B2F.dat は計算プログラムの入力ファイルの名前です。別の名前にして下さい。");
    EXPECT_TRUE(protectedTargetText(ProtectedTarget::None, "x.csv").empty());
}

}  // namespace
}  // namespace kestrel
