/*
 * Lets the user fill in an array as a grid and writes it into the equations. model_ holds the size
 * and the cells, counted from 1, while the grid widget counts from 0. Edits go from the widgets to
 * the model, and ShowGrid rebuilds the widgets from the model after a load, a resize or a paste,
 * with filling_ set so that its own changes are not taken for edits. OK checks the name and has
 * the model write the text. InsertArrayCommand is the way in: it compiles the equations quietly
 * before it builds the dialog.
 */
#include "windows/ui/InsertArrayDlg.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/settings/ScreenFonts.h"
#include "platform/Platform.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"

namespace qel {

// F1 in Insert Array opens this help page.

namespace {

// The dialog's last place while the program runs.
QRect LastGeometry;

QString Q(const std::string& text) { return platform::FromWindows1252(text); }

}  // namespace

InsertArrayDlg::InsertArrayDlg(EquationWindowServices& editor, int32_t lineWidth, QWidget* parent)
    : QDialog(parent), editor_(editor), lineWidth_(lineWidth) {
    SetHelpTopic(this, HelpTopic::EditMenu);
    setObjectName(QStringLiteral("InsertArrayDlg"));
    setWindowTitle(QStringLiteral("setup"));

    names_ = new QComboBox(this);
    names_->setObjectName(QStringLiteral("ArrayNameList"));
    names_->setEditable(true);
    // A typed name must not become a list entry: NameChosen uses the box index as an index into
    // model_.Names(), so the two have to stay in step.
    names_->setInsertPolicy(QComboBox::NoInsert);
    names_->lineEdit()->setMaxLength(static_cast<int>(MaxArrayNameLength));
    for (const std::string& name : model_.Names()) names_->addItem(Q(name));
    rows_ = new QSpinBox(this);
    rows_->setObjectName(QStringLiteral("RowEdit"));
    rows_->setRange(1, MaxArrayGridSize);
    columns_ = new QSpinBox(this);
    columns_->setObjectName(QStringLiteral("ColEdit"));
    columns_->setRange(1, MaxArrayGridSize);
    copy_ = new QToolButton(this);
    copy_->setObjectName(QStringLiteral("CopyButton"));
    copy_->setText(QStringLiteral("Copy"));
    paste_ = new QToolButton(this);
    paste_->setObjectName(QStringLiteral("PasteButton"));
    paste_->setText(QStringLiteral("Paste"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Array"), this));
    top->addWidget(names_, 1);
    top->addWidget(new QLabel(QStringLiteral("Rows"), this));
    top->addWidget(rows_);
    top->addWidget(new QLabel(QStringLiteral("Columns"), this));
    top->addWidget(columns_);
    top->addWidget(copy_);
    top->addWidget(paste_);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    // With one rectangle at most selected, Copy and Paste can work from the first selected range
    // alone.
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    // OK gives up the default button's role, since Enter is the key that steps down the grid.
    ok_->setAutoDefault(false);
    ok_->setDefault(false);

    connect(ok_, &QPushButton::clicked, this, &InsertArrayDlg::OKBtnClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(copy_, &QToolButton::clicked, this, &InsertArrayDlg::CopyButtonClick);
    connect(paste_, &QToolButton::clicked, this, &InsertArrayDlg::PasteButtonClick);
    // activated comes only from the user's choice, so setting the index below does not load an
    // array; the constructor does that itself.
    connect(names_, &QComboBox::activated, this, &InsertArrayDlg::NameChosen);
    connect(names_->lineEdit(), &QLineEdit::textEdited, this, [this] { UpdateArrayHeadings(); });
    connect(rows_, &QSpinBox::valueChanged, this, [this] { SizeChanged(); });
    connect(columns_, &QSpinBox::valueChanged, this, [this] { SizeChanged(); });
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // ShowGrid sets items too, and without this test each of them would be written back to the
        // model.
        if (filling_) return;
        const QTableWidgetItem* item = grid_->item(row, column);
        model_.SetCell(row + 1, column + 1, item ? platform::ToWindows1252(item->text()) : std::string());
    });
    connect(grid_, &QTableWidget::itemSelectionChanged, this, &InsertArrayDlg::UpdateButtons);

    // Opening: the last name when it is listed, else the first, loaded into the grid
    // (the placeholder entry loads nothing).
    const int32_t first = model_.InitialNameIndex();
    names_->setCurrentIndex(first);
    if (model_.Names()[static_cast<std::size_t>(first)] != EnterArrayNameEntry)
        model_.LoadArray(model_.Names()[static_cast<std::size_t>(first)]);
    ShowGrid();
    if (LastGeometry.isValid()) setGeometry(LastGeometry);
    else resize(460, 380);
    names_->setFocus();
}

// The name as the model and the equations get it: without outer blanks, in Windows-1252 and cut to
// the allowed length.
std::string InsertArrayDlg::CurrentName() const {
    std::string name = platform::ToWindows1252(names_->currentText().trimmed());
    if (name.size() > MaxArrayNameLength) name.resize(MaxArrayNameLength);
    return name;
}

// The index may be -1 or beyond the listed names, and then nothing changes. A real name replaces
// the model's array and the whole grid; the placeholder leaves the cells as they are.
void InsertArrayDlg::NameChosen(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model_.Names().size()) return;
    const std::string& name = model_.Names()[static_cast<std::size_t>(index)];
    if (name == EnterArrayNameEntry) {
        // The placeholder is there to be typed over.
        names_->lineEdit()->selectAll();
        UpdateArrayHeadings();
        return;
    }
    model_.LoadArray(name);
    ShowGrid();
}

void InsertArrayDlg::ShowGrid() {
    // Without the flag the first setValue would run SizeChanged halfway. Going from 3 by 2 to 5 by
    // 4, setting 5 rows would send the old column count 2 to the model, and the 4 columns would be
    // lost.
    filling_ = true;
    rows_->setValue(model_.Rows());
    columns_->setValue(model_.Columns());
    grid_->setRowCount(model_.Rows());
    grid_->setColumnCount(model_.Columns());
    // Every cell gets an item, also an empty one, which UpdateButtons relies on when it counts
    // selected items. The grid deletes the item that a new one replaces.
    for (int32_t r = 1; r <= model_.Rows(); ++r)
        for (int32_t c = 1; c <= model_.Columns(); ++c) grid_->setItem(r - 1, c - 1, new QTableWidgetItem(Q(model_.Cell(r, c))));
    filling_ = false;
    UpdateArrayHeadings();
    UpdateButtons();
}

// Runs at each change of the typed name, because the column headings contain or depend on it; the
// row headings depend on the number alone.
void InsertArrayDlg::UpdateArrayHeadings() {
    const std::string name = CurrentName();
    QStringList columns, rows;
    for (int32_t c = 1; c <= model_.Columns(); ++c) columns << Q(model_.ColumnHeading(name, c));
    for (int32_t r = 1; r <= model_.Rows(); ++r) rows << Q(InsertArray::RowHeading(r));
    grid_->setHorizontalHeaderLabels(columns);
    grid_->setVerticalHeaderLabels(rows);
    // A column as wide as an inch of the screen.
    for (int32_t c = 0; c < model_.Columns(); ++c) grid_->setColumnWidth(c, std::max(60, logicalDpiX()));
    FitToGrid();
}

// The fit asked for in the constructor did nothing, as the dialog was not visible yet, so it is
// done here.
void InsertArrayDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitToGrid();
}

// Only enlarges the dialog, so a size the user has chosen is never reduced.
void InsertArrayDlg::FitToGrid() {
    // Before it is shown the grid has no size of its own to measure from.
    if (!isVisible()) return;
    // The room the whole grid needs beyond what the grid has now, within the screen.
    int width = grid_->verticalHeader()->width() + 2 * grid_->frameWidth();
    for (int32_t c = 0; c < model_.Columns(); ++c) width += grid_->columnWidth(c);
    int height = grid_->horizontalHeader()->height() + 2 * grid_->frameWidth();
    for (int32_t r = 0; r < model_.Rows(); ++r) height += grid_->rowHeight(r);
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // The shortage of the grid is added to the dialog's width: a grid 300 wide that needs 420, in
    // a dialog of 460, gives 460 + 120 = 580, or 500 on a screen of 500.
    const int wanted = std::min(this->width() + std::max(0, width - grid_->width()), screen.width());
    const int high = std::min(this->height() + std::max(0, height - grid_->height()), screen.height());
    if (wanted > this->width() || high > this->height()) resize(std::max(wanted, this->width()), std::max(high, this->height()));
}

// Both sizes are sent whichever box changed, and the grid is then rebuilt from what the model
// accepted.
void InsertArrayDlg::SizeChanged() {
    if (filling_) return;
    model_.SetRows(rows_->value());
    model_.SetColumns(columns_->value());
    ShowGrid();
}

// Copy needs at least two selected cells. The clipboard is looked at only when this runs, after a
// selection change, a rebuild or a copy.
void InsertArrayDlg::UpdateButtons() {
    copy_->setEnabled(grid_->selectedItems().size() > 1);
    paste_->setEnabled(platform::ClipboardText().GetText().has_value());
}

// On the last row the key is passed on as usual: with 5 rows and current row 4, 4 + 1 is not below
// 5.
bool InsertArrayDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter moves to the next row.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && grid_->currentRow() + 1 < grid_->rowCount()) {
            grid_->setCurrentCell(grid_->currentRow() + 1, grid_->currentColumn());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void InsertArrayDlg::CopyButtonClick() {
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    if (ranges.isEmpty()) return;
    const QTableWidgetSelectionRange& r = ranges.front();
    // The grid's rows 0 to 2 are the model's rows 1 to 3, hence the added ones.
    const std::string text = model_.CopyText(r.topRow() + 1, r.leftColumn() + 1, r.bottomRow() + 1, r.rightColumn() + 1);
    if (!platform::ClipboardText().SetText(text)) {
        ShowMessageDialog(LoadMessageText(ErrCopyOutOfMemory), mkError, true);
        return;
    }
    // ranges is a list of its own, so r still holds the old corner after the selection is cleared.
    // A failed copy returns earlier and keeps the selection.
    grid_->clearSelection();
    grid_->setCurrentCell(r.topRow(), r.leftColumn());
    UpdateButtons();
}

void InsertArrayDlg::PasteButtonClick() {
    const std::optional<std::string> text = platform::ClipboardText().GetText();
    if (!text) {
        ShowMessageDialog(LoadMessageText(ErrPasteMemory), mkError, true);
        return;
    }
    // The paste starts at the top left of the selection, or at the current cell when nothing is
    // selected. With no current cell the row is -1, which max raises to 0, so the model gets 1.
    int row = grid_->currentRow(), column = grid_->currentColumn();
    if (const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges(); !ranges.isEmpty())
        row = ranges.front().topRow(), column = ranges.front().leftColumn();
    // The grid is rebuilt even when Paste returns false, so it shows what the model holds before
    // the beep sounds.
    const bool whole = model_.Paste(*text, std::max(row, 0) + 1, std::max(column, 0) + 1);
    ShowGrid();
    if (!whole) ThrottledBeep();
}

void InsertArrayDlg::OKBtnClick() {
    const std::string name = CurrentName();
    // Stored before the name is checked, so a refused name also keeps the place; Cancel does not
    // store it.
    LastGeometry = geometry();
    // A cell still being typed belongs to the grid.
    if (QWidget* focus = grid_->focusWidget(); focus && focus != grid_) grid_->setFocus();
    // Zero means the name is accepted. Otherwise the dialog stays open with the cells untouched,
    // so the user can correct the name.
    if (const int32_t message = InsertArray::CheckName(name); message != 0) {
        ShowMessageDialog(LoadMessageText(message), message == MsgEnterArrayName ? mkInformation : mkError, true);
        return;
    }
    // Turns the line width into a number of characters: a width of 600 and a ScreenCharWidth of 8
    // give 600 / 10 = 60. The lower limit of 1 keeps the divisor from being zero.
    const int32_t charWidth = std::max(1, ScreenCharWidth + 2);
    model_.WriteToEquations(editor_, name, lineWidth_ / charWidth);
    accept();
}

namespace {

// The quiet compile before the dialog shows nothing: a model that does not compile
// says so when it is checked or solved. Each box gets the answer that goes no further.
class SilentBoxes : public platform::MessageBoxes {
public:
    // Takes over the message boxes for the life of the object, and the destructor puts the earlier
    // ones back, also when the scope is left by an exception. A copy would put them back a second
    // time, so copying is ruled out.
    SilentBoxes() : previous_(platform::Current().messages) { platform::Current().messages = this; }
    ~SilentBoxes() override { platform::Current().messages = previous_; }
    SilentBoxes(const SilentBoxes&) = delete;
    SilentBoxes& operator=(const SilentBoxes&) = delete;
    int32_t ShowMessageBox(const platform::MessageBoxRequest& request) override {
        if (request.buttons == platform::MessageButtons::OK) return platform::mrOK;
        return request.buttons == platform::MessageButtons::OKCancel ? platform::mrCancel : platform::mrNo;
    }
    // Only the boxes are silenced; pending messages still go through the earlier object.
    void ProcessPendingMessages() override { previous_->ProcessPendingMessages(); }

private:
    platform::MessageBoxes* previous_;
};

}  // namespace

// The compile comes before the dialog is built, because the dialog reads the model's array names
// in its constructor.
void InsertArrayCommand(EquationWindowServices& editor, int32_t lineWidth, QWidget* parent) {
    ErrorCode = 0;
    {
        // The inner block ends the silence before the dialog opens, whose own messages have to be
        // seen.
        const SilentBoxes silent;
        EnsureEquationsCompiled(editor.Text(), 0);
    }
    // An error left by the quiet compile must not carry over into the dialog.
    ErrorCode = 0;
    {
        InsertArrayDlg dialog(editor, lineWidth, parent);
        dialog.exec();
    }
    // Set after Cancel as well, so the equations count as not compiled however the dialog was
    // closed.
    EquationsCompiled = 0;
}

}  // namespace qel
