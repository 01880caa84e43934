#include "app/sheet_editor.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/numeric_value.h"
#include "common/sheet_fields.h"
#include "limits/input_limits.h"
#include "widgets/window_look.h"

namespace kestrel {
namespace {

QRect pixels(const TwipsRect& r) { return fromTwips(r.left, r.top, r.width, r.height); }

}  // namespace

SheetEditor::SheetEditor(MessageBoxes& boxes, QWidget* chainEnd, QWidget* parent) : QWidget(parent), messages(boxes)
{
    setObjectName("SheetEditor");
    buildFields();
    // From the client area's corner to the farthest child, so the field table's places hold as given.
    QRect extent(0, 0, 1, 1);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) extent |= child->geometry();
    setGeometry(extent);
    lower();

    const auto& chain = enterChainOrder();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        QLineEdit* from = fields.at(chain[i]);
        QWidget* to = i + 1 < chain.size() ? fields.at(chain[i + 1]) : chainEnd;
        if (to) enterChain[from] = to;
        from->installEventFilter(this);
        // Tab walks the sheet the same way as Enter.
        if (to) setTabOrder(from, to);
    }
}

void SheetEditor::buildFields()
{
    const QFont captionFont = meiryo(12);
    const QFont entry = serifFont(15.75);
    const QFont columnHeader = serifFont(12.75);
    const QFont rowNumber = serifFont(14.25);

    const auto addCaption = [&](const Caption& c, const QFont& font) {
        if (!c.name) return static_cast<QLabel*>(nullptr);
        auto* label = makeCaption(this, c.name, *c.text ? tr(c.text) : QString(), pixels(c.place), font,
                                  c.look == CaptionLook::Section ? kLightCyan : kLightYellow);
        if (c.index >= 0) label->setProperty("index", c.index);
        return label;
    };
    const auto addField = [&](const char* name, const TwipsRect& place) {
        auto* f = new QLineEdit(this);
        f->setObjectName(name);
        f->setGeometry(pixels(place));
        f->setFont(entry);
        fields[name] = f;
        return f;
    };
    const auto addSheetField = [&](const SheetField& f) {
        addCaption(f.caption, captionFont);
        addField(f.name, f.place);
        addCaption(f.unit, captionFont);
    };

    for (const SheetField& f : headFields()) addSheetField(f);

    const DecayModeOptions& mode = decayModeOptions();
    auto* frame = makeFrame(this, mode.frame.name, tr(mode.frame.text), pixels(mode.frame.place), captionFont);
    betaMinusOption =
        makeOption(frame, mode.betaMinus.name, tr(mode.betaMinus.text), pixels(mode.betaMinus.place), captionFont);
    betaPlusOption =
        makeOption(frame, mode.betaPlus.name, tr(mode.betaPlus.text), pixels(mode.betaPlus.place), captionFont);

    for (const SheetTable* t : sheetTables()) {
        addSheetField(t->count);
        const TwipsRect corner{t->left, t->top, SheetTable::kNumberWidth, SheetTable::kCellHeight};
        addCaption({"Label9", corner, "", CaptionLook::Field, t->index}, captionFont);
        makeDiagonalLine(this, "Line1", fromTwips(t->left, t->top, 480, 480))->setProperty("index", t->index);
        addCaption(t->energyHeader, columnHeader);
        QLabel* ratio = addCaption(t->ratioHeader, captionFont);
        if (t->ratioHint) ratio->setToolTip(tr(t->ratioHint));
        for (std::size_t r = 0; r < t->rows.size(); ++r) {
            makeCaption(this, t->rows[r].label, QString::number(r + 1), pixels(t->rowLabelPlace(r)), rowNumber,
                        kLightYellow);
            addField(t->rows[r].energyField, t->energyPlace(r));
            addField(t->rows[r].ratioField, t->ratioPlace(r));
        }
    }
    betaCountField = fields.at(betaTable().count.name);
    for (const SheetField& f : headFields())
        if (f.item == &Sheet::massNumber || f.item == &Sheet::atomicNumber)
            connect(fields.at(f.name), &QLineEdit::textEdited, this, &SheetEditor::nuclideEdited);
    for (QRadioButton* option : {betaMinusOption, betaPlusOption})
        connect(option, &QRadioButton::clicked, this, &SheetEditor::nuclideEdited);
    // Later widgets would paint over the diagonals; keep them on top of their corner cells.
    for (auto* line : findChildren<QWidget*>("Line1")) line->raise();
}

QLineEdit* SheetEditor::field(const QString& name) const
{
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : it->second;
}

QLineEdit* SheetEditor::nameField() const { return fields.at(headFields().front().name); }

QLineEdit* SheetEditor::firstEnergyField() const { return fields.at(betaTable().rows.front().energyField); }

Sheet SheetEditor::readSheet() const
{
    const auto textOf = [this](const char* name) { return fields.at(name)->text().toStdString(); };
    Sheet sheet;
    for (const SheetField& f : headFields()) sheet.*f.item = textOf(f.name);
    sheet.betaMinus = betaMinusOption->isChecked();
    for (const SheetTable* t : sheetTables()) {
        sheet.*t->count.item = textOf(t->count.name);
        const std::span<RowTexts> rows = t->rowsOf(sheet);
        for (std::size_t r = 0; r < rows.size() && r < t->rows.size(); ++r)
            rows[r] = {textOf(t->rows[r].energyField), textOf(t->rows[r].ratioField)};
    }
    return sheet;
}

void SheetEditor::writeSheet(const Sheet& written)
{
    Sheet sheet = written;  // the tables' rows are reached through a mutable sheet
    const auto set = [this](const char* name, const std::string& text) {
        fields.at(name)->setText(QString::fromStdString(text));
    };
    (sheet.betaMinus ? betaMinusOption : betaPlusOption)->setChecked(true);
    for (const SheetField& f : headFields()) set(f.name, sheet.*f.item);
    for (const SheetTable* t : sheetTables()) {
        set(t->count.name, sheet.*t->count.item);
        const std::span<RowTexts> rows = t->rowsOf(sheet);
        for (std::size_t r = 0; r < rows.size() && r < t->rows.size(); ++r) {
            set(t->rows[r].energyField, rows[r].energy);
            set(t->rows[r].ratioField, rows[r].ratio);
        }
    }
}

void SheetEditor::setBetaRowHints(const std::vector<QString>& hints)
{
    const auto& rows = betaTable().rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString hint = r < hints.size() ? hints[r] : QString();
        fields.at(rows[r].energyField)->setToolTip(hint);
        fields.at(rows[r].ratioField)->setToolTip(hint);
    }
}

bool SheetEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onEnter(static_cast<QLineEdit*>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SheetEditor::onEnter(QLineEdit* source)
{
    if (source == betaCountField && tooManyBetaBranches(numericValue(source->text().toStdString()))) {
        messages.show(tr("最大本数 = %1").arg(kMaxBetaBranches), MessageStyle::Warning);
        source->clear();
        source->setFocus();
        return;
    }
    auto next = enterChain.find(source);
    if (next == enterChain.end()) return;
    next->second->setFocus();
    // Typing over a field reached by Enter replaces what it held, as with Tab.
    if (auto* edit = qobject_cast<QLineEdit*>(next->second)) edit->selectAll();
}

}  // namespace kestrel
