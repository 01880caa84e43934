#pragma once
#include <QString>
#include <QWidget>
#include <optional>

#include "decay/decay_report.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kestrel {

// The numbers of the spectrum shown: β and conversion-electron energy per decay, particles per
// decay and each branch's shape and mean. Filled after every display and load, emptied with the
// graph; opened from the menu and the status line, hidden when closed.
class ResultsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ResultsPanel(QWidget* parent = nullptr);

    void showReport(const DecayReport& report);
    // No spectrum shown, or none whose numbers can be computed (`reason` says why, if anything).
    void clearReport(const QString& reason = QString());
    void openPanel();

    const std::optional<DecayReport>& report() const { return report_; }
    // The numbers as tab-separated text, empty without a report.
    QString numbersText() const;

    QLabel* heading() const { return heading_; }
    QTableWidget* numberTable() const { return numbers_; }
    QTableWidget* branchTable() const { return branches_; }
    QPushButton* copyButton() const { return copy_; }

signals:
    void copyRequested();

private:
    std::optional<DecayReport> report_;
    QLabel* heading_ = nullptr;
    QTableWidget* numbers_ = nullptr;
    QTableWidget* branches_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* copy_ = nullptr;
};

}  // namespace kestrel
