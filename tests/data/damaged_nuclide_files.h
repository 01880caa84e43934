/*
 * Builds damaged copies of the shipped nuclide data text, each paired with the 1-based line and a
 * fragment of the reason a reader is expected to refuse it with. damagedNuclideFiles first finds
 * landmarks in the shipped text: the 137-Cs and 138-Cs data sets, the 514.03 keV branch line of
 * 137-Cs, the checksum line and the file's first branch line. It then derives each copy from a
 * fresh copy of the shipped text by replacing, inserting or cutting bytes at those landmarks. The
 * line of each entry is counted in the damaged copy itself, so an edit that moves text before the
 * damage still reports the line the damaged text has.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// Damaged copies of the shipped nuclide data file, each with the line and reason every reader
// must refuse it with: the library's whole read and the solver's start-up path, which bisects the
// file for a 137-Cs sheet (data sets of Z 55 and 56, A 137) and checks the rest by the file's
// checksum, so that a fault far from the sheet's data sets is refused as the library refuses it.
namespace kestrel::testing {

// One damaged copy: what labels it in test messages, text is the whole damaged file, and reason is
// a fragment that the refusal's Japanese text must contain, not the whole message.
struct DamagedNuclideFile {
    const char* what;
    std::string text;
    int line;  // 1-based
    const char* reason;
};

inline int lineAt(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

inline std::vector<DamagedNuclideFile> damagedNuclideFiles(const std::string& shipped) {
    const std::size_t cs137 = shipped.find("N 137-Cs ");
    const std::size_t cs138 = shipped.find("N 138-Cs ");
    // Start of the data set line that follows the 138-Cs data set: the "\n" found plus one, so it
    // points at the 'N'.
    const std::size_t afterCs138 = shipped.find("\nN ", cs138) + 1;
    // Everything from the first 137-Cs data set line up to the 138-Cs one, which relies on the
    // shipped (Z, A) order placing 138-Cs directly after the 137-Cs data sets.
    const std::string cs137Set = shipped.substr(cs137, cs138 - cs137);
    const std::string cs138Set = shipped.substr(cs138, afterCs138 - cs138);
    const std::string mainBranch = "B 514.03 94.7 1U 174.32 0.23 0.2 0.06\n";
    const std::size_t branch = shipped.find(mainBranch);
    // rfind, because only the last line seals the file.
    const std::size_t checksumLine = shipped.rfind("# checksum ");
    // Start of the first branch line anywhere in the file, just past its preceding newline, and
    // the end just past its own newline.
    const std::size_t firstBranch = shipped.find("\nB ") + 1;
    const std::size_t firstBranchEnd = shipped.find('\n', firstBranch) + 1;

    std::vector<DamagedNuclideFile> files;
    // The line is counted in the damaged text before it is moved into the list.
    const auto add = [&](const char* what, std::string text, std::size_t faultAt, const char* reason) {
        const int line = lineAt(text, faultAt);
        files.push_back({what, std::move(text), line, reason});
    };
    // Each call starts from the shipped text, so every entry carries exactly one damage.
    const auto with = [&](std::size_t at, std::size_t length, const std::string& by) {
        std::string text = shipped;
        text.replace(at, length, by);
        return text;
    };

    add("a junk first line", with(0, shipped.find('\n'), "Kestrel nuclide data"), 0, "不明な種類の行です");
    {
        // Swaps the two sets in place, so 137-Cs now follows 138-Cs and is the first data set out
        // of (Z, A) order.
        std::string text = with(cs137, afterCs138 - cs137, cs138Set + cs137Set);
        const std::size_t at = text.find("N 137-Cs ");
        add("137-Cs after 138-Cs", std::move(text), at, "(Z, A) の順に並んでいません");
    }
    {
        // The removed set is appended after the checksum line, so that line is no longer last and
        // the appended 137-Cs breaks the order.
        std::string text = with(cs137, cs137Set.size(), "") + cs137Set;
        const std::size_t at = text.rfind("N 137-Cs ");
        add("137-Cs moved to the end", std::move(text), at, "(Z, A) の順に並んでいません");
    }
    {
        // Dropping the last 5 bytes cuts the checksum line short; the reported line is where that
        // last, now partial, line starts.
        std::string text = shipped.substr(0, shipped.size() - 5);
        const std::size_t at = text.rfind('\n') + 1;
        add("the last record cut off", std::move(text), at, "途中で切れています");
    }
    add("a branch of 137-Cs cut short", with(branch, mainBranch.size(), "B 514.03 94.7\n"), branch,
        "分岐の行には 7 つの項目が要ります");
    add("an intensity of 1e400", with(branch, mainBranch.size(), "B 514.03 1e400 1U 174.32 0.23 0.2 0.06\n"), branch,
        "分岐の行の数値が正しくありません");
    add("a mean of nan", with(branch, mainBranch.size(), "B 514.03 94.7 1U nan 0.23 0.2 0.06\n"), branch,
        "分岐の行の数値が正しくありません");
    add("an uncertainty of inf", with(branch, mainBranch.size(), "B 514.03 94.7 1U 174.32 inf 0.2 0.06\n"), branch,
        "分岐の行の数値が正しくありません");
    add("an intensity of 1e300", with(branch, mainBranch.size(), "B 514.03 1e300 1U 174.32 0.23 0.2 0.06\n"), branch,
        "1 崩壊あたり 100 % を超えています");
    // Inserting the line before itself doubles it; 2 × 94.7 = 189.4 % exceeds the data set's
    // share, and the refusal falls on the second copy.
    add("a branch of 137-Cs listed twice", with(branch, 0, mainBranch), branch + mainBranch.size(),
        "分岐の強度の合計がデータセットの扱う崩壊の割合を超えています");
    add("a name with a slash", with(cs137, 8, "N 137/Cs"), cs137, "名前に英字・数字・ハイフン以外の文字があります");
    // The copy is inserted where 138-Cs began, so (Z, A) order still holds and only the repeat is
    // wrong; the refusal points at the copy's data set line.
    add("137-Cs listed twice", with(cs138, 0, cs137Set), cs138, "同じデータセットが 2 度あります");
    // Keeps only the data set line, so the next line is the 138-Cs data set line instead of a U
    // line.
    add("137-Cs cut after its data set line", with(cs137, cs137Set.size(), cs137Set.substr(0, cs137Set.find('\n') + 1)),
        cs137, "後に U 行がありません");
    // Keeps the data set line and its U line, the two lines up to the second newline, with no
    // branch, line or note after them.
    add("137-Cs cut after its U line",
        with(cs137, cs137Set.size(), cs137Set.substr(0, cs137Set.find('\n', cs137Set.find('\n') + 1) + 1)), cs137,
        "分岐も線も注記もありません");
    // Far from the sheet's data sets: the start-up path reads none of it, the checksum tells.
    {
        // The first field after "B " is the end point: "B 18.59 100 …" would become "B nan 100 …".
        std::string line = shipped.substr(firstBranch, firstBranchEnd - firstBranch);
        line.replace(2, line.find(' ', 2) - 2, "nan");
        // Both readers are expected to name this numeric fault at its own line, not the checksum.
        add("a nan in the file's first branch", with(firstBranch, firstBranchEnd - firstBranch, line), firstBranch,
            "分岐の行の数値が正しくありません");
    }
    // 94.6 is a sound value that breaks no rule but the checksum, so the refusal points at the
    // checksum line.
    add("a sound number changed by hand", with(branch, mainBranch.size(), "B 514.03 94.6 1U 174.32 0.23 0.2 0.06\n"),
        checksumLine, "チェックサムがファイルと一致しません");
    {
        // Keeps only what precedes the first data set line; the fault is placed at the end of the
        // text, the line after its last newline.
        std::string text = shipped.substr(0, shipped.find("\nN ") + 1);
        const std::size_t end = text.size();
        add("no data set", std::move(text), end, "データセットがありません");
    }
    return files;
}

}  // namespace kestrel::testing
