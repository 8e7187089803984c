/*
 * Lets the user pick one calculated variable and the measured variables whose uncertainties feed
 * it, then starts the propagation or leaves it to the table command. UncertDlg fills its lists
 * from the candidates of the current mode and records the selection in UncertaintySettings and in
 * each variable's MeasuredOrder. MeasuredUncertaintiesDlg takes its rows from those settings, so
 * the selection has to be recorded before that grid opens. Grid edits go straight into the
 * variable records, which is why the grid keeps backups for its Cancel button.
 */
#include "solver/ui/UncertaintyDlgs.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "solver/ParametricTable.h"
#include "solver/UncertaintySettings.h"
#include "solver/SolveModel.h"
#include "solver/uncertainty/UncertaintyPropagation.h"

namespace qel {

// F1 in Uncertainty Propagation opens this help page.
// F1 in the measured variables' uncertainties opens this help page.

namespace {

// The list items carry the variable's index under this role, so a row leads back to its variable
// without a search by name.
constexpr int kVariableRole = Qt::UserRole;
// Both the text shown for a blank uncertainty and a text accepted on entry: GridSetEditText treats
// it like an empty cell, so leaving the word in place is no error.
const char* const kUnspecified = "unspecified";

TVariableRecord* MainVar(int32_t index) { return VariableAt(MainModule, index); }

// The core's strings are Windows-1252 bytes while Qt's are UTF-16, so text is converted on its way
// in here and on its way out in AddVariableItem and FillRow.
std::string Text(const QLineEdit* edit) { return platform::ToWindows1252(edit->text()); }

void AddVariableItem(QListWidget* list, int32_t index) {
    // Passing the list to the constructor both appends the item and gives the list ownership of
    // it.
    auto* item = new QListWidgetItem(platform::FromWindows1252(MainVar(index)->Name), list);
    item->setData(kVariableRole, index);
}

QPushButton* NamedButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Grid rows count from 0 but MeasuredVars from 1: row 0 reads MeasuredVars[1]. A row outside the
// recorded list gives nullptr, which callers must check.
TVariableRecord* MeasuredVar(int row) {
    if (row < 0 || row >= std::min(UncertaintySettings.NumMeasured, MaxMeasuredVariables)) return nullptr;
    return MainVar(UncertaintySettings.MeasuredVars[static_cast<std::size_t>(row + 1)]);
}

}  // namespace

// ---- Determine Propagation of Uncertainty ----

UncertDlg::UncertDlg(QWidget* parent) : QDialog(parent), tableMode_(UncertaintyTableMode != 0) {
    SetHelpTopic(this, HelpTopic::CalculateMenu);
    setWindowTitle(QStringLiteral("Determine Propagation of Uncertainty"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Calculated variable"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("Measured variable(s)"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setSelectionMode(QAbstractItemView::SingleSelection);
    listBox2_ = new QListWidget(this);
    listBox2_->setObjectName(QStringLiteral("ListBox2"));
    listBox2_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (QListWidget* list : {listBox1_, listBox2_}) list->setMinimumSize(160, 180);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(label2, 0, 1);
    layout->addWidget(listBox1_, 1, 0);
    layout->addWidget(listBox2_, 1, 1);

    firstL_ = new QLabel(QStringLiteral("First run"), this);
    firstL_->setObjectName(QStringLiteral("FirstL"));
    firstV_ = new QLineEdit(QStringLiteral("1"), this);
    firstV_->setObjectName(QStringLiteral("FirstV"));
    lastL_ = new QLabel(QStringLiteral("Last run"), this);
    lastL_->setObjectName(QStringLiteral("LastL"));
    lastV_ = new QLineEdit(QStringLiteral("9999"), this);
    lastV_->setObjectName(QStringLiteral("LastV"));
    auto* runs = new QHBoxLayout;
    runs->addWidget(firstL_);
    runs->addWidget(firstV_);
    runs->addWidget(lastL_);
    runs->addWidget(lastV_);
    layout->addLayout(runs, 2, 0, 1, 2);

    setUncertB_ = NamedButton("Set uncertainties", "SetUncertB", this);
    ok_ = NamedButton("OK", "OK", this);
    ok_->setDefault(true);
    cancel_ = NamedButton("Cancel", "Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(setUncertB_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons, 3, 0, 1, 2);

    // Connected before FormActivate fills the lists, so selections restored there already pass
    // through ListBox2Click. That does no harm to the filling, as the handler only sets the state
    // of two buttons.
    connect(listBox2_, &QListWidget::itemSelectionChanged, this, [this] { ListBox2Click(); });
    connect(setUncertB_, &QPushButton::clicked, this, [this] { SetUncertBClick(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    FormActivate();
}

// A row without an item gives 0; variable indices count from 1.
int32_t UncertDlg::ItemVariable(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item ? item->data(kVariableRole).toInt() : 0;
}

void UncertDlg::FormActivate() {
    setUncertB_->setEnabled(false);
    ok_->setEnabled(false);
    TCurrentModuleScope main(MainModule);
    for (QWidget* w : {static_cast<QWidget*>(firstL_), static_cast<QWidget*>(firstV_), static_cast<QWidget*>(lastL_),
                       static_cast<QWidget*>(lastV_)})
        w->setVisible(tableMode_);
    if (tableMode_) {
        firstV_->setText(QString::number(FirstRun));
        lastV_->setText(QString::number(LastRun));
    } else {
        // Has to run before the lists are filled: outside table mode the candidates are split by
        // SolvePos, where -1 puts a variable among the measured ones and any other value among the
        // calculated ones.
        SolveSingleUnknowns();
    }
    listBox1_->clear();
    // MeasuredOrder 0 marks the calculated variable of the last choice. If no candidate carries
    // it, the first row is selected.
    int selected = 0;
    for (int32_t index : CalculatedCandidates(tableMode_)) {
        AddVariableItem(listBox1_, index);
        if (MainVar(index)->MeasuredOrder == 0) selected = listBox1_->count() - 1;
    }
    if (listBox1_->count() > 0) listBox1_->setCurrentRow(selected);
    listBox2_->clear();
    for (int32_t index : MeasuredCandidates(tableMode_)) {
        AddVariableItem(listBox2_, index);
        // Orders 1 to MaxMeasuredVariables bring back the earlier selection. The calculated
        // variable's 0 and the negative NotMeasuredMark both fall outside that range.
        const int16_t order = MainVar(index)->MeasuredOrder;
        if (order >= 1 && order <= MaxMeasuredVariables) listBox2_->item(listBox2_->count() - 1)->setSelected(true);
    }
    // With nothing restored there may be no selection signal, so the buttons are set once more
    // from the final state.
    ListBox2Click();
}

void UncertDlg::ListBox2Click() {
    const bool any = !listBox2_->selectedItems().isEmpty();
    setUncertB_->setEnabled(any);
    ok_->setEnabled(any);
}

// The order follows the rows, not the clicks, and becomes MeasuredOrder 1, 2, 3 and so on when the
// selection is recorded.
std::vector<int32_t> UncertDlg::SelectedMeasured() const {
    std::vector<int32_t> found;
    for (int i = 0; i < listBox2_->count(); ++i)
        if (listBox2_->item(i)->isSelected()) found.push_back(ItemVariable(listBox2_, i));
    return found;
}

// Records the selection first because the grid builds its rows from UncertaintySettings. This
// clears every MeasuredOrder mark, the calculated variable's 0 included; OKClick sets that one
// again through SetUncertaintyChoice.
void UncertDlg::SetUncertBClick() {
    // Beyond 30 the list keeps the first 30; OK refuses with its message.
    SetMeasuredVariables(SelectedMeasured());
    MeasuredUncertaintiesDlg grid(this);
    grid.exec();
}

bool UncertDlg::ReadRunRange() {
    int32_t first = 0, last = 0;
    bool ok = false;
    ParseIntegerText(Text(firstV_), first, ok);
    // Follows the field being parsed, so that the failure branch puts the focus on the one that
    // could not be read.
    QLineEdit* bad = firstV_;
    if (ok) {
        // FirstRun is stored before the last run is parsed, because the lower limit of LastRun
        // below depends on it.
        FirstRun = std::max(first, 1);
        ParseIntegerText(Text(lastV_), last, ok);
        bad = lastV_;
    }
    if (!ok) {
        ThrottledBeep();
        bad->setFocus();
        bad->selectAll();
        return false;
    }
    // Limits the last run to the table. With 10 runs, entries of 0 and 9999 give runs 1 to 10, and
    // entries of 5 and 3 give run 5 alone. Without a table rows is 0, and so is LastRun.
    const int32_t rows = ParametricTable() ? ParametricTable()->Runs() : 0;
    LastRun = std::min(std::max(last, FirstRun), rows);
    return true;
}

void UncertDlg::OKClick() {
    const int row = listBox1_->currentRow();
    if (row < 0) return;
    const std::vector<int32_t> measured = SelectedMeasured();
    if (static_cast<int32_t>(measured.size()) > MaxMeasuredVariables) {
        // The choice is recorded even when it is refused, cut to the first MaxMeasuredVariables;
        // the dialog stays open so that the selection can be reduced.
        SetUncertaintyChoice(ItemVariable(listBox1_, row), measured);
        ShowMessageDialog("Uncertainty analysis is limited to a maximum of " + std::to_string(MaxMeasuredVariables) +
                              " measured variables.",
                          mkInformation, false);
        return;
    }
    SetUncertaintyChoice(ItemVariable(listBox1_, row), measured);
    for (int32_t index : measured) {
        // An uncertainty at or above BlankValue counts as not specified. The loop stops at the
        // first such variable, so the question comes once however many are missing.
        if (MainVar(index)->Uncertainty < BlankValue) continue;
        if (ShowMessageDialog("The uncertainty for each measured variable must be specified.  Do you wish to do that now?",
                              mkQuestion, false) == platform::mrYes)
            SetUncertBClick();
        // Returns after either answer. The dialog stays open, and the next OK checks all the
        // uncertainties again.
        return;
    }
    if (tableMode_) {
        if (ReadRunRange()) accept();
        return;  // the table command runs the table
    }
    // Solves while the dialog is still open and works from the choice recorded above. The result
    // is not tested here because RunUncertaintyPropagation reports a failed solve itself.
    RunUncertaintyPropagation();
    accept();
}

// ---- Uncertainties of Measured Variables ----

MeasuredUncertaintiesDlg::MeasuredUncertaintiesDlg(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::CalculateMenu);
    setWindowTitle(QStringLiteral("Uncertainties of Measured Variables"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Value"), QStringLiteral("Units"),
                                      QStringLiteral("Absolute\nUncertainty"), QStringLiteral("Relative\nUncertainty")});
    QFont bold = grid_->horizontalHeader()->font();
    bold.setBold(true);
    grid_->horizontalHeader()->setFont(bold);
    grid_->verticalHeader()->hide();
    // FormActivate computes the grid's fixed size from this column width of 100 and the row height
    // of 20 below, so the numbers must change together. The scroll bar that is always shown is
    // part of the same sum.
    grid_->horizontalHeader()->setDefaultSectionSize(100);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(grid_);
    ok_ = NamedButton("OK", "OK", this);
    ok_->setDefault(true);
    cancel_ = NamedButton("Cancel", "Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // cellChanged also fires when the program sets an item, not just when the user edits one;
    // filling_ tells the two apart.
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int col) { GridSetEditText(row, col); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col) { GridSelectCell(row, col); });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int col) { GridMouseDown(row, col); });
    connect(ok_, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelClick(); });
    FormActivate();
}

void MeasuredUncertaintiesDlg::FormActivate() {
    editError_ = false;
    const int rows = std::min(UncertaintySettings.NumMeasured, MaxMeasuredVariables);
    grid_->setRowCount(rows);
    // Nine rows show at most; more scroll.
    const int shown = std::min(rows, 9);
    // The height follows the rows shown: 3 variables take 60 pixels of rows, while 12 take 9 * 20
    // = 180 and scroll.
    grid_->setFixedSize(5 * 100 + grid_->verticalScrollBar()->sizeHint().width() + 4,
                        grid_->horizontalHeader()->sizeHint().height() + 14 + shown * 20 + 4);
    for (int r = 0; r < rows; ++r) {
        const TVariableRecord* v = MeasuredVar(r);
        // Backups are taken before any edit can happen and are indexed from 1 like MeasuredVars,
        // hence the r + 1 here and in CancelClick.
        uncertaintyBackup_[static_cast<std::size_t>(r + 1)] = v ? v->Uncertainty : BlankValue;
        relativeBackup_[static_cast<std::size_t>(r + 1)] = v ? v->UncertaintyRelative : 0;
        FillRow(r);
    }
    if (rows > 0) {
        const TVariableRecord* first = MeasuredVar(0);
        // Starts the cursor in the column that holds the first variable's uncertainty, as the
        // other one is empty.
        grid_->setCurrentCell(0, first && first->UncertaintyRelative ? RelativeCol : AbsoluteCol);
    }
}

// Rewrites a whole row from its variable record. Only one of the two uncertainty columns gets
// text, chosen by UncertaintyRelative, so the filled column shows how the stored number is meant.
void MeasuredUncertaintiesDlg::FillRow(int row) {
    const TVariableRecord* v = MeasuredVar(row);
    if (!v) return;
    filling_ = true;
    const bool specified = v->Uncertainty < BlankValue;
    const std::string absolute =
        v->UncertaintyRelative ? std::string() : specified ? FormatNumber(v->Uncertainty, v->Format) : kUnspecified;
    const std::string relative = !v->UncertaintyRelative ? std::string()
                                 : specified ? FormatNumber(v->Uncertainty, TNumberFormat{FormatAutomatic, 3})
                                             : kUnspecified;
    const std::string texts[5] = {v->Name, FormatNumber(v->Value, v->Format), v->Units, absolute, relative};
    for (int col = 0; col < 5; ++col) {
        auto* item = new QTableWidgetItem(platform::FromWindows1252(texts[col]));
        if (col <= ValueCol) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // The table owns the new item and deletes the one it replaces, so an item pointer fetched
        // before FillRow must not be used after it.
        grid_->setItem(row, col, item);
    }
    filling_ = false;
}

// Takes a user's edit into the variable record at once. Units are stored as text; an uncertainty
// is parsed, and the row is then filled again so that the cell shows the stored number in its
// proper format.
void MeasuredUncertaintiesDlg::GridSetEditText(int row, int col) {
    if (filling_) return;
    TVariableRecord* v = MeasuredVar(row);
    QTableWidgetItem* item = grid_->item(row, col);
    if (!v || !item) return;
    std::string text = platform::ToWindows1252(item->text());
    if (col == UnitsCol) {
        v->Units = text.substr(0, 30);
        v->UnitsPending = 0;
        return;
    }
    if (col != AbsoluteCol && col != RelativeCol) return;
    editError_ = false;
    RemoveSpaces(text);
    // Noted before parsing, so that GridSelectCell knows which cell to return to if the entry
    // turns out to be unreadable.
    errorRow_ = row;
    errorCol_ = col;
    if (text.empty() || text == kUnspecified) {
        FillRow(row);  // an empty entry leaves the old uncertainty
        return;
    }
    Extended value = 0;
    int32_t errorPos = 0;
    ParseExtended(text, value, errorPos);
    if (errorPos != 0) {
        ThrottledBeep();
        // The row is not refilled here: the unreadable text stays in the cell to be corrected, and
        // the record keeps its old uncertainty.
        editError_ = true;
        grid_->setCurrentCell(row, col);
        return;
    }
    v->Uncertainty = value;  // in the variable's current sense
    FillRow(row);
}

// Holds the cursor on an unreadable entry: while editError_ is set, a move to another cell is
// turned back. The flag is cleared by the next edit of an uncertainty cell.
void MeasuredUncertaintiesDlg::GridSelectCell(int row, int col) {
    if (!editError_ || (row == errorRow_ && col == errorCol_)) return;
    ThrottledBeep();
    // Keeps the move back from raising another currentCellChanged.
    const QSignalBlocker quiet(grid_);
    grid_->setCurrentCell(errorRow_, errorCol_);
}

// A click in the empty uncertainty column switches the variable to that form and converts the
// number. With a value of 50, a relative 0.02 becomes 0.02 * 50 = 1 absolute, and a click back
// gives 1 / 50 = 0.02.
void MeasuredUncertaintiesDlg::GridMouseDown(int row, int col) {
    TVariableRecord* v = MeasuredVar(row);
    if (!v) return;
    const bool specified = v->Uncertainty < BlankValue;
    if (col == AbsoluteCol && v->UncertaintyRelative) {
        v->UncertaintyRelative = 0;
        // A blank is not scaled: multiplied by a value such as 0.5 it would drop below BlankValue
        // and pass for a specified number.
        if (specified) v->Uncertainty *= v->Value;
    } else if (col == RelativeCol && !v->UncertaintyRelative) {
        v->UncertaintyRelative = 1;
        // A value of 0 cannot be divided by, so the number is then left as it stands.
        if (specified && v->Value != 0) v->Uncertainty /= v->Value;
    } else {
        return;
    }
    FillRow(row);
}

void MeasuredUncertaintiesDlg::OKClick() {
    // Set even if the grid stays open, because the edits are already in the records; OK has
    // nothing left to copy.
    DocumentSaved = 0;
    bool complete = true;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const TVariableRecord* v = MeasuredVar(r);
        if (!v || v->Uncertainty < BlankValue) continue;
        ThrottledBeep();
        // The loop goes on after a missing uncertainty, so with several of them the cursor moves
        // on towards the last.
        grid_->setCurrentCell(r, v->UncertaintyRelative ? RelativeCol : AbsoluteCol);
        complete = false;
    }
    if (complete) accept();
}

// Undoes the direct writes of GridSetEditText and GridMouseDown. Number and form are restored
// together, since 0.02 means something different as a fraction than as an absolute value.
void MeasuredUncertaintiesDlg::CancelClick() {
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (TVariableRecord* v = MeasuredVar(r)) {
            v->Uncertainty = uncertaintyBackup_[static_cast<std::size_t>(r + 1)];
            v->UncertaintyRelative = relativeBackup_[static_cast<std::size_t>(r + 1)];
        }
    reject();
}

}  // namespace qel
