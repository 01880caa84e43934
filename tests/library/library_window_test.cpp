#include "library/library_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "library/library_fixture.h"

namespace kestrel {
namespace {

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<LibraryWindow>(table, [this](const SheetFill& f) {
            filled.push_back(f);
            return accept;
        });
        window->openLibrary();
    }
    void search(const QString& text)
    {
        window->searchField()->clear();
        QTest::keyClicks(window->searchField(), text);
    }
    QString cell(QTableWidget* t, int row, int column)
    {
        return t->item(row, column) ? t->item(row, column)->text() : "";
    }

    NuclideTable table = testing::fixtureTable();
    std::vector<SheetFill> filled;
    bool accept = true;
    std::unique_ptr<LibraryWindow> window;
};

TEST_F(Library, TypingListsTheMatchesWithHalfLifeModeAndMeanEnergy)
{
    search("Cs");
    QTableWidget* matches = window->matchList();
    ASSERT_EQ(matches->rowCount(), 3);
    const QStringList first = {cell(matches, 0, 0), cell(matches, 0, 1), cell(matches, 0, 2), cell(matches, 0, 3)};
    EXPECT_EQ(first, (QStringList{"134-Cs", "2.0652 y", "β− (99.9997 %)", "—"}));
    EXPECT_EQ(cell(matches, 1, 2), "EC/β+ (0.0003 %)");
    EXPECT_EQ(cell(matches, 2, 3), "187.1 keV");
    search("cs-137");
    ASSERT_EQ(matches->rowCount(), 1);
    EXPECT_EQ(matches->currentRow(), 0) << "the only match is chosen";
}

TEST_F(Library, ShowsTheRowsAsTheyGoIntoTheSheetAndFillsThem)
{
    search("137-Cs");
    QTableWidget* rows = window->sheetRows();
    ASSERT_EQ(rows->rowCount(), 2 + 4);
    EXPECT_EQ(cell(rows, 0, 1), "0.51403");
    EXPECT_EQ(cell(rows, 0, 2), "94.7");
    EXPECT_EQ(cell(rows, 2, 0), "電子 1 (K)");
    EXPECT_TRUE(window->notesText()->text().contains("シートの外に 1 本"));
    EXPECT_FALSE(window->daughterOption()->isEnabled());
    ASSERT_TRUE(window->fillButton()->isEnabled());
    window->fillButton()->click();
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].name, "137-Cs");
    EXPECT_EQ(filled[0].branches.size(), 2u);

    // From the keyboard: Return in the search field goes to the list, Return there fills.
    QTest::keyClick(window->searchField(), Qt::Key_Return);
    ASSERT_EQ(window->focusWidget(), window->matchList());
    QTest::keyClick(window->matchList(), Qt::Key_Return);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[1].name, "137-Cs");
}

TEST_F(Library, DaughterOptionAddsTheDaughtersRows)
{
    search("Sr-90");
    QCheckBox* option = window->daughterOption();
    ASSERT_TRUE(option->isEnabled());
    EXPECT_EQ(window->sheetRows()->rowCount(), 1);
    EXPECT_EQ(window->sheetHeading()->text(), "入力シートに入る値: 90-Sr (A = 90, Z = 38, β－崩壊)");
    option->setChecked(true);
    EXPECT_EQ(window->sheetHeading()->text(), "入力シートに入る値: 90-Sr+90-Y (A = 90, Z = 38, β－崩壊)");
    EXPECT_EQ(window->sheetRows()->rowCount(), 3);
    EXPECT_EQ(cell(window->sheetRows(), 2, 3), "90-Y");
    window->fillButton()->click();
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].name, "90-Sr+90-Y");

    search("Cs-137");
    EXPECT_FALSE(option->isEnabled());
    EXPECT_FALSE(option->isChecked()) << "a greyed box is never ticked";
    EXPECT_EQ(window->sheetHeading()->text(), "入力シートに入る値: 137-Cs (A = 137, Z = 55, β－崩壊)");
}

TEST_F(Library, ANuclideWithNothingUsableIsListedButCannotBeFilled)
{
    search("Cs-134");
    window->matchList()->setCurrentCell(1, 0);
    EXPECT_FALSE(window->fillButton()->isEnabled());
    EXPECT_TRUE(window->notesText()->text().contains("このデータにはβ線も、内部転換電子・オージェ電子の線もありません (計算する電子がありません)。"));
    search("no such");
    EXPECT_EQ(window->matchList()->rowCount(), 0);
    EXPECT_FALSE(window->fillButton()->isEnabled());
    window->fillButton()->click();
    EXPECT_TRUE(filled.empty());
}

TEST_F(Library, ClosingHidesTheWindow)
{
    window->close();
    EXPECT_FALSE(window->isVisible());
    window->openLibrary();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->searchField()->text(), "");
}

}  // namespace
}  // namespace kestrel
