#pragma once
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

#include "common/seams.h"
#include "common/sheet.h"

class QLineEdit;
class QRadioButton;

namespace kestrel {

// The input sheet: the head fields, the decay mode, the β and conversion-electron tables with
// their counts, captions and row numbers, laid out from the field table (common/sheet_fields.h);
// the Enter chain through them, with the range test on the branch count; and the typed Sheet read
// from and written into them.
//
// The editor spans the main window's client area from its top left corner, so its children stand
// at the field table's places in the client area's own coordinates, and it lies below every other
// control there (its empty parts take no click from them). A part of the sheet beyond the field
// table (the rows a library fill adds, say) is one more child placed the same way, read and
// written with the rest.
class SheetEditor : public QWidget {
    Q_OBJECT
public:
    // `chainEnd` takes the focus on Enter in the last field (the compute button), and follows it
    // in the Tab order.
    SheetEditor(MessageBoxes& messages, QWidget* chainEnd, QWidget* parent);

    Sheet readSheet() const;
    // Every field and the decay mode exactly as the sheet holds them.
    void writeSheet(const Sheet& sheet);
    // The start state: every field empty, "0" conversion lines, β−.
    void clear() { writeSheet(Sheet{}); }

    // A field of the sheet by its object name (Text12 …), or none.
    QLineEdit* field(const QString& name) const;
    QLineEdit* nameField() const;
    QLineEdit* firstEnergyField() const;
    // Hover texts on β rows 1, 2 …; rows without one get none.
    void setBetaRowHints(const std::vector<QString>& hints);

signals:
    // The user typed another mass number or atomic number, or chose the other decay mode: the
    // sheet no longer names the nuclide it named (writeSheet says nothing).
    void nuclideEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields();
    void onEnter(QLineEdit* source);

    MessageBoxes& messages;
    std::map<QString, QLineEdit*> fields;  // by object name
    std::map<QLineEdit*, QWidget*> enterChain;
    QLineEdit* betaCountField = nullptr;
    QRadioButton* betaMinusOption = nullptr;
    QRadioButton* betaPlusOption = nullptr;
};

}  // namespace kestrel
