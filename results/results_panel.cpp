#include "results/results_panel.h"

#include "common/translated_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "results/decay_numbers.h"
#include "widgets/window_look.h"

namespace kestrel {
namespace {

// Numbers stand right-aligned, words left; a cell cut short by its column shows itself whole on hover.
void fillRow(QTableWidget* table, int row, const QStringList& cells, std::initializer_list<int> numberColumns)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setToolTip(cells[c]);
        if (std::find(numberColumns.begin(), numberColumns.end(), c) != numberColumns.end())
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

}  // namespace

ResultsPanel::ResultsPanel(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ResultsPanel"));
    setWindowTitle(tr("Kestrel - 計算結果の数値"));
    resize(1100, 780);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("ResultsHeading"));
    numbers_ = makeListTable(this, QStringLiteral("NumberTable"), {tr("項目"), tr("値"), tr("不確かさ (1σ)")});
    numbers_->setSelectionMode(QAbstractItemView::NoSelection);
    numbers_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The reasons' words are the one long value: cut short in their column, whole on hover.
    numbers_->setWordWrap(false);
    numbers_->horizontalHeader()->setStretchLastSection(false);
    numbers_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    numbers_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Tall enough for its rows: the numbers are what the panel is for, the branches below scroll.
    numbers_->setFixedHeight(numbers_->horizontalHeader()->sizeHint().height() +
                             kDecayNumberRowCount * numbers_->verticalHeader()->defaultSectionSize() +
                             2 * numbers_->frameWidth());
    branches_ = makeListTable(this, QStringLiteral("BranchTable"), branchTableHeader());
    branches_->setSelectionMode(QAbstractItemView::NoSelection);
    branches_->setWordWrap(false);  // a long source is cut short with an ellipsis, not wrapped out of its row
    branches_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The shape's source (a reference can be long) takes the room the numbers leave, so every
    // branch's mean stays in view without scrolling.
    branches_->horizontalHeader()->setSectionResizeMode(kBranchShapeSourceColumn, QHeaderView::Stretch);
    branches_->horizontalHeader()->setSectionResizeMode(kBranchReasonColumn, QHeaderView::Stretch);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("ResultsNote"));
    note_->setWordWrap(true);
    copy_ = new QPushButton(tr("数値をコピー"), this);
    copy_->setObjectName(QStringLiteral("CopyNumbers"));
    auto* close = new QPushButton(tr("閉じる"), this);
    close->setObjectName(QStringLiteral("CloseResults"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(numbers_);
    layout->addWidget(new QLabel(tr("β線の分岐"), this));
    layout->addWidget(branches_, 1);
    layout->addWidget(note_);
    layout->addLayout(buttons);

    connect(copy_, &QPushButton::clicked, this, &ResultsPanel::copyRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    clearReport();
}

void ResultsPanel::showReport(const DecayReport& report)
{
    report_ = report;
    const DecayMode mode = report.decay.mode;
    heading_->setText(tr("%1（%2）").arg(QString::fromStdString(report.decay.name),
                                         mode == DecayMode::Alpha        ? tr("α崩壊")
                                         : mode == DecayMode::BetaMinus  ? tr("β－崩壊")
                                         : report.positrons()            ? tr("β＋崩壊")
                                                                         : tr("電子捕獲")));
    // What the data covers, where it is not the whole decay, before the note on the means.
    QString note = report.dataFault.empty()
        ? tr("平均エネルギーは 0 keV からの全スペクトル（1 keV 未満を含む）の値です。")
        : tr("核種データが壊れているため、すべて許容遷移として計算しています: %1").arg(translated(report.dataFault));
    if (const auto coverage = coverageText(report.decay)) note = translated(*coverage) + "\n" + note;
    if (const auto physics = physicsChoicesText(report.decay.choices)) note = translated(*physics) + "\n" + note;
    note += "\n" + tr("不確かさは 1σ です。± のない分岐の数値は、データに不確かさがありません。");
    const DecaySigmas sigmas = decaySigmas(report.decay);
    const auto rows = decayNumberRows(report, sigmas);
    numbers_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        fillRow(numbers_, static_cast<int>(r), {rows[r].label, rows[r].value, rows[r].sigma}, {1});
    const auto table = branchTableRows(report, sigmas);
    branches_->setRowCount(static_cast<int>(table.size()));
    for (std::size_t r = 0; r < table.size(); ++r) fillRow(branches_, static_cast<int>(r), table[r], {0, 1, 4, 5, 6});
    note_->setText(note);
    copy_->setEnabled(true);
}

void ResultsPanel::clearReport(const QString& reason)
{
    report_.reset();
    heading_->setText(tr("表示中のスペクトルはありません"));
    numbers_->setRowCount(0);
    branches_->setRowCount(0);
    note_->setText(reason);
    copy_->setEnabled(false);
}

void ResultsPanel::openPanel()
{
    show();
    raise();
    activateWindow();
}

QString ResultsPanel::numbersText() const { return report_ ? decayNumbersText(*report_) : QString(); }

}  // namespace kestrel
