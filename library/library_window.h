#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

#include "library/nuclide_library.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kestrel {

// One match as the list shows it and the command line's --list prints it: name, half-life, decay
// mode (with its branching when below 100 %), mean β energy per decay as evaluated (ENSDF), and a
// mark with the reason where the data set cannot be computed (empty where it can).
QStringList matchHeader();
QStringList matchTexts(const NuclideTable& table, const EvaluatedNuclide& nuclide);

// The nuclide library: search the evaluated data, see what a nuclide puts into the sheet, and
// fill the sheet with it. Not modal; closing hides it.
class LibraryWindow : public QWidget {
    Q_OBJECT
public:
    // `fill` writes into the sheet and says whether it did (the user may keep the sheet).
    LibraryWindow(const NuclideTable& table, std::function<bool(const SheetFill&)> fill, QWidget* parent = nullptr);

    // Shows the window, or brings it to the front, with the search text ready for typing.
    void openLibrary();

    QLineEdit* searchField() const { return search_; }
    QTableWidget* matchList() const { return matches_; }
    QTableWidget* sheetRows() const { return rows_; }
    QCheckBox* daughterOption() const { return daughter_; }
    QCheckBox* chainOption() const { return chain_; }
    QLabel* notesText() const { return notes_; }
    QLabel* sheetHeading() const { return heading_; }
    QPushButton* fillButton() const { return fillButton_; }
    // The fill the window shows for the chosen data set; empty name when none is chosen.
    const SheetFill& shownFill() const { return shown_; }

private slots:
    void onSearch();
    void onChoice();
    void onFill();

private:
    const EvaluatedNuclide* chosen() const;

    const NuclideTable& table_;
    std::function<bool(const SheetFill&)> fill_;
    std::vector<std::size_t> found_;
    SheetFill shown_;
    QLineEdit* search_;
    QTableWidget* matches_;
    QLabel* heading_;
    QTableWidget* rows_;
    QCheckBox* daughter_;
    QCheckBox* chain_;
    QLabel* notes_;
    QPushButton* fillButton_;
};

}  // namespace kestrel
