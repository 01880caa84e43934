#include "library/library_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/translated_text.h"
#include "widgets/window_look.h"

namespace kestrel {
namespace {

QString fromStd(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void setRow(QTableWidget* table, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) table->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QString modeText(const EvaluatedNuclide& n)
{
    QString text = n.mode == DecayMode::BetaMinus ? QStringLiteral("β−")
        : n.mode == DecayMode::Alpha              ? QStringLiteral("α")
                                                  : QStringLiteral("EC/β+");
    if (n.modeBranchingPercent < 100.0) text += QStringLiteral(" (%1 %)").arg(n.modeBranchingPercent, 0, 'g', 6);
    return text;
}

QString meanText(double keV)
{
    return std::isfinite(keV) ? QStringLiteral("%1 keV").arg(keV, 0, 'f', 1) : QStringLiteral("—");
}

}  // namespace

QStringList matchHeader()
{
    return {LibraryWindow::tr("核種"), LibraryWindow::tr("半減期"), LibraryWindow::tr("崩壊形式"),
            LibraryWindow::tr("平均β線エネルギー / 崩壊 (評価済み ENSDF)"), LibraryWindow::tr("計算")};
}

QStringList matchTexts(const NuclideTable& table, const EvaluatedNuclide& n)
{
    // What the fill and --nuclide would refuse, said before either is tried.
    const LocalText refusal = libraryDecayFor(table, n, false).refusal;
    const QString mark = refusal.empty() ? QString() : LibraryWindow::tr("× %1").arg(translated(refusal));
    return {fromStd(n.name), translated(halfLifeLabel(n.halfLifeText)), modeText(n), meanText(n.meanBetaKeVPerDecay), mark};
}

LibraryWindow::LibraryWindow(const NuclideTable& table, std::function<bool(const SheetFill&)> fill, QWidget* parent)
    : QWidget(parent, Qt::Window), table_(table), fill_(std::move(fill))
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(tr("Kestrel - 核種ライブラリ"));
    resize(640, 620);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("SearchText"));
    search_->setPlaceholderText(tr("核種名 (例 137-Cs, Cs-137, Cs, 99m-Tc)"));
    search_->setClearButtonEnabled(true);
    matches_ = makeListTable(this, QStringLiteral("MatchList"), matchHeader());
    daughter_ = new QCheckBox(tr("短寿命の娘核種を含める"), this);
    daughter_->setObjectName(QStringLiteral("DaughterOption"));
    chain_ = new QCheckBox(tr("崩壊系列の短寿命の娘核種をすべて含める"), this);
    chain_->setObjectName(QStringLiteral("ChainOption"));
    rows_ = makeListTable(this, QStringLiteral("SheetRows"),
                      {tr("行"), tr("Energy [MeV]"), tr("放出割合 [％]"), tr("核種")});
    rows_->setSelectionMode(QAbstractItemView::NoSelection);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("SheetHeading"));
    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("NotesText"));
    notes_->setWordWrap(true);
    notes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* source = new QLabel(tr("データ: %1").arg(fromStd(table_.source)), this);
    source->setObjectName(QStringLiteral("SourceText"));
    fillButton_ = new QPushButton(tr("入力"), this);
    fillButton_->setObjectName(QStringLiteral("FillButton"));
    fillButton_->setToolTip(tr(" 入力シートに書き込みます (計算はしません) "));
    auto* close = new QPushButton(tr("閉じる"), this);
    close->setObjectName(QStringLiteral("CloseButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(matches_, 3);
    layout->addWidget(heading_);
    layout->addWidget(rows_, 4);
    auto* daughters = new QHBoxLayout;
    daughters->addWidget(daughter_);
    daughters->addWidget(chain_, 1);
    layout->addLayout(daughters);
    layout->addWidget(notes_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(source, 1);
    buttons->addWidget(fillButton_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(search_, &QLineEdit::textChanged, this, &LibraryWindow::onSearch);
    connect(search_, &QLineEdit::returnPressed, this, [this] { matches_->setFocus(); });
    connect(matches_, &QTableWidget::currentCellChanged, this, &LibraryWindow::onChoice);
    // Return or a double click on a match fills it, so the keyboard alone goes from name to sheet.
    connect(matches_, &QTableWidget::activated, this, &LibraryWindow::onFill);
    // One daughter or the whole chain: ticking one unticks the other.
    connect(daughter_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chain_->setChecked(false);
        onChoice();
    });
    connect(chain_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) daughter_->setChecked(false);
        onChoice();
    });
    connect(fillButton_, &QPushButton::clicked, this, &LibraryWindow::onFill);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    onSearch();
}

void LibraryWindow::openLibrary()
{
    show();
    raise();
    activateWindow();
    search_->setFocus();
    search_->selectAll();
}

const EvaluatedNuclide* LibraryWindow::chosen() const
{
    const int row = matches_->currentRow();
    if (row < 0 || row >= static_cast<int>(found_.size())) return nullptr;
    return &table_.nuclides[found_[static_cast<std::size_t>(row)]];
}

void LibraryWindow::onSearch()
{
    found_ = searchNuclides(table_, search_->text().toStdString());
    const QSignalBlocker quiet(matches_);
    matches_->setRowCount(static_cast<int>(found_.size()));
    for (int r = 0; r < static_cast<int>(found_.size()); ++r) {
        const EvaluatedNuclide& n = table_.nuclides[found_[static_cast<std::size_t>(r)]];
        setRow(matches_, r, matchTexts(table_, n));
    }
    matches_->setCurrentCell(found_.empty() ? -1 : 0, 0);
    onChoice();
}

void LibraryWindow::onChoice()
{
    const EvaluatedNuclide* n = chosen();
    const EvaluatedNuclide* daughter = n ? secularDaughter(table_, *n) : nullptr;
    daughter_->setEnabled(daughter != nullptr);
    if (!daughter) {
        // A greyed box must not look ticked: it adds nothing to this nuclide.
        const QSignalBlocker quiet(daughter_);
        daughter_->setChecked(false);
    }
    daughter_->setToolTip(daughter ? tr(" %1 を放射平衡として加えます ").arg(fromStd(daughter->name))
                                   : QString());
    const std::vector<ChainMember> chain = n ? decayChain(table_, *n) : std::vector<ChainMember>{};
    chain_->setEnabled(chain.size() > 1);
    if (chain.size() <= 1) {
        const QSignalBlocker quiet(chain_);
        chain_->setChecked(false);
    }
    QStringList members;
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (!members.contains(fromStd(chain[i].dataSet->name))) members << fromStd(chain[i].dataSet->name);
    chain_->setToolTip(chain.size() > 1 ? tr(" %1 を放射平衡として加えます (数値は %2 の 1 崩壊あたり) ")
                                               .arg(members.join(", "), fromStd(n->name))
                                         : QString());
    const Daughters daughters = chain_->isChecked()                ? Daughters::Chain
                                : daughter && daughter_->isChecked() ? Daughters::Secular
                                                                     : Daughters::None;
    shown_ = n ? sheetFillFor(table_, *n, daughters) : SheetFill{};

    QString heading = tr("入力シートに入る値");
    if (n)
        heading += tr(": %1 (A = %2, Z = %3, %4)")
                       .arg(fromStd(shown_.name))
                       .arg(shown_.massNumber)
                       .arg(shown_.atomicNumber)
                       .arg(n->mode == DecayMode::Alpha       ? tr("α崩壊")
                            : n->mode == DecayMode::BetaMinus ? tr("β－崩壊")
                                                              : tr("β＋崩壊 (電子捕獲)"));
    heading_->setText(heading);
    rows_->setRowCount(static_cast<int>(shown_.branches.size() + shown_.lines.size()));
    int r = 0;
    for (std::size_t i = 0; i < shown_.branches.size(); ++i, ++r) {
        const FillRow& b = shown_.branches[i];
        setRow(rows_, r,
               {tr("β %1").arg(i + 1), fromStd(megaElectronVoltText(b.energyKeV)),
                fromStd(percentText(b.percentPerDecay)), fromStd(b.nuclide)});
    }
    for (std::size_t i = 0; i < shown_.lines.size(); ++i, ++r) {
        const FillRow& l = shown_.lines[i];
        setRow(
            rows_, r,
            {tr("電子 %1 (%2)").arg(i + 1).arg(fromStd(l.shell)),
             fromStd(megaElectronVoltText(l.energyKeV)), fromStd(percentText(l.percentPerDecay)), fromStd(l.nuclide)});
    }

    QStringList notes;
    if (!shown_.refusal.empty()) notes << translated(shown_.refusal);
    for (const auto& note : shown_.notes) notes << translated(note);
    if (n && shown_.lines.empty() && shown_.refusal.empty()) notes << tr("内部転換電子はありません");
    notes_->setText(notes.join('\n'));
    fillButton_->setEnabled(n && shown_.refusal.empty());
}

void LibraryWindow::onFill()
{
    if (!chosen() || !shown_.refusal.empty() || !fill_) return;
    fill_(shown_);
}

}  // namespace kestrel
