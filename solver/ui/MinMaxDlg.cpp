/*
 * Builds the Min/Max dialog, fills it from the global settings and writes the user's choices back.
 * The constructor makes the widgets, connects them and ends with FormActivate, which loads
 * MinMaxSettings and the candidate variables. Row i of both lists stands for candidates_[i], and
 * every conversion between a row and a variable index rests on that. Clicks in the second list
 * store the independent variables in MinMaxSettings straight away, because ListBox1Click reads
 * them from there. OKBtnClick checks and stores the rest, and switches Min/Max mode on only when
 * everything has passed.
 */
#include "solver/ui/MinMaxDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "solver/MinMaxSettings.h"
#include "solver/ParametricTable.h"
#include "solver/SolveDispatcher.h"
#include "solver/minmax/MinMaxSetup.h"

namespace qel {

// F1 in Min/Max opens this help page.

namespace {

// The object names given by these two helpers and in the constructor let a widget be found by
// name; they are not shown to the user.
QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* NamedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The number parsers take a std::string, so the edit's Unicode text is converted to Windows-1252
// first.
std::string Text(const QLineEdit* edit) { return platform::ToWindows1252(edit->text()); }

}  // namespace

MinMaxDlg::MinMaxDlg(bool tableMode, QWidget* parent) : QDialog(parent), tableMode_(tableMode) {
    SetHelpTopic(this, HelpTopic::MinMax);
    setWindowTitle(QStringLiteral("Find Minimum or Maximum"));
    // With CustomizeWindowHint only the decorations named here appear, so the title bar has no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* layout = new QGridLayout(this);
    auto* objectiveBox = new QVBoxLayout;
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setSelectionMode(QAbstractItemView::SingleSelection);
    minimize_ = new QRadioButton(QStringLiteral("Minimize"), this);
    minimize_->setObjectName(QStringLiteral("MinimizeB"));
    maximize_ = new QRadioButton(QStringLiteral("Maximize"), this);
    maximize_->setObjectName(QStringLiteral("MaximizeB"));
    auto* sense = new QHBoxLayout;
    sense->addWidget(minimize_);
    sense->addWidget(maximize_);
    objectiveBox->addLayout(sense);
    objectiveBox->addWidget(listBox1_);
    layout->addLayout(objectiveBox, 0, 0);

    auto* independentBox = new QVBoxLayout;
    select_ = NamedLabel("Select", QString(), this);
    label2_ = NamedLabel("Label2", QStringLiteral("independent variables"), this);
    listBox2_ = new QListWidget(this);
    listBox2_->setObjectName(QStringLiteral("ListBox2"));
    // Several rows can be selected at once, each click toggling one. Qt sets no upper limit here;
    // ListBox2Click keeps the number within DegreesOfFreedom.
    listBox2_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (QListWidget* list : {listBox1_, listBox2_}) list->setMinimumSize(160, 180);
    auto* selectLine = new QHBoxLayout;
    selectLine->addWidget(select_);
    selectLine->addWidget(label2_);
    selectLine->addStretch();
    independentBox->addLayout(selectLine);
    independentBox->addWidget(listBox2_);
    layout->addLayout(independentBox, 0, 1);

    auto* limits = new QGridLayout;
    limits->addWidget(NamedLabel("Label3", QStringLiteral("Max. function calls"), this), 0, 0);
    maxItV_ = NamedEdit("MaxItV", this);
    limits->addWidget(maxItV_, 0, 1);
    limits->addWidget(NamedLabel("Label4", QStringLiteral("Rel. conv. tolerance"), this), 1, 0);
    tolV_ = NamedEdit("TolV", this);
    limits->addWidget(tolV_, 1, 1);
    // The run range and the update box are created in both modes and hidden by FormActivate when
    // no table is used, so their pointers are valid either way.
    firstL_ = NamedLabel("FirstL", QStringLiteral("First run"), this);
    firstV_ = NamedEdit("FirstV", this);
    lastL_ = NamedLabel("LastL", QStringLiteral("Last run"), this);
    lastV_ = NamedEdit("LastV", this);
    limits->addWidget(firstL_, 2, 0);
    limits->addWidget(firstV_, 2, 1);
    limits->addWidget(lastL_, 3, 0);
    limits->addWidget(lastV_, 3, 1);
    update_ = new QCheckBox(QStringLiteral("Update guesses"), this);
    update_->setObjectName(QStringLiteral("Update"));
    limits->addWidget(update_, 4, 0, 1, 2);
    layout->addLayout(limits, 1, 0);

    method_ = new QGroupBox(QStringLiteral("Method"), this);
    method_->setObjectName(QStringLiteral("Method"));
    auto* methodLayout = new QVBoxLayout(method_);
    // Radio buttons exclude each other among those with the same parent. The group box as parent
    // keeps the two methods apart from Minimize and Maximize, which are children of the dialog;
    // with one common parent, picking a method would clear the other choice.
    algorithm1_ = new QRadioButton(method_);
    algorithm1_->setObjectName(QStringLiteral("Algorithm1"));
    algorithm2_ = new QRadioButton(method_);
    algorithm2_->setObjectName(QStringLiteral("Algorithm2"));
    methodLayout->addWidget(algorithm1_);
    methodLayout->addWidget(algorithm2_);
    layout->addWidget(method_, 1, 1);

    auto* buttons = new QHBoxLayout;
    boundsB_ = new QPushButton(QStringLiteral("Bounds"), this);
    boundsB_->setObjectName(QStringLiteral("BoundsB"));
    okBtn_ = new QPushButton(QStringLiteral("OK"), this);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(boundsB_);
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(listBox1_, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    // itemClicked comes only from the user's clicks, so the setSelected calls in this file do not
    // run ListBox2Click again. The first list uses currentRowChanged, which also follows the
    // keyboard and setCurrentRow.
    connect(listBox2_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ListBox2Click(item); });
    connect(boundsB_, &QPushButton::clicked, this, [this] { BoundsBClick(); });
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Must stay last, since it writes to widgets made throughout the constructor.
    FormActivate();
}

// Loads the dialog from the global state: the captions by mode and number of degrees of freedom,
// then the candidates, then the stored choices. The lists must be filled before a choice can be
// restored, as choices are found by their position in candidates_.
void MinMaxDlg::FormActivate() {
    TCurrentModuleScope main(MainModule);
    const bool oneVariable = DegreesOfFreedom == 1;
    // The casts give the list elements one common type, which a braced list in a range-for needs.
    for (QWidget* w : {static_cast<QWidget*>(firstL_), static_cast<QWidget*>(firstV_), static_cast<QWidget*>(lastL_),
                       static_cast<QWidget*>(lastV_), static_cast<QWidget*>(update_)})
        w->setVisible(tableMode_);
    if (tableMode_) {
        setWindowTitle(QStringLiteral("Minimize or Maximize Table"));
        update_->setChecked(SolveTableOptions.UpdateGuesses != 0);
        firstV_->setText(QString::number(FirstRun));
        lastV_->setText(QString::number(LastRun));
    }
    // The same two buttons stand for methods 1 and 2 in both cases, and only their captions
    // differ. Method 1 is the Golden Section search with one degree of freedom and the direct
    // search with more.
    if (oneVariable) {
        algorithm1_->setText(QStringLiteral("Golden Section search"));
        algorithm2_->setText(QStringLiteral("Quadratic approximations"));
        label2_->setText(QStringLiteral("independent variable"));
    } else {
        algorithm1_->setText(QStringLiteral("Direct search method"));
        algorithm2_->setText(QStringLiteral("Variable metric method"));
    }
    candidates_ = FindMinMaxCandidates(tableMode_);
    listBox1_->clear();
    listBox2_->clear();
    // Both lists get the same names in the same order, so that a row number means the same
    // variable in either.
    for (int16_t index : candidates_) {
        const QString text = platform::FromWindows1252(CandidateDisplayName(VariableAt(MainModule, index)->Name));
        listBox1_->addItem(text);
        listBox2_->addItem(text);
    }
    (MinMaxSettings.Maximize ? maximize_ : minimize_)->setChecked(true);
    (MinMaxSettings.Method == 1 ? algorithm1_ : algorithm2_)->setChecked(true);
    maxItV_->setText(QString::number(MinMaxSettings.MaxIterations));
    tolV_->setText(platform::FromWindows1252(FormatNumberStrict(MinMaxSettings.Tolerance, TNumberFormat{FormatExponential, 3})));
    select_->setText(QStringLiteral("Select %1").arg(DegreesOfFreedom));

    // Looks up the row of the stored objective. With candidates 4, 7, 9 and a stored 7 this gives
    // row 1; a stored variable that is no longer a candidate gives row 0. Without candidates there
    // is no current row, and OK then does not close the dialog.
    const auto objective = std::find(candidates_.begin(), candidates_.end(), MinMaxSettings.ObjectiveVar);
    {
        // Keeps ListBox1Click from running on this change, which is not the user's and comes
        // before the independent variables are selected.
        const QSignalBlocker quiet(listBox1_);
        if (!candidates_.empty())
            listBox1_->setCurrentRow(objective != candidates_.end() ? static_cast<int>(objective - candidates_.begin()) : 0);
    }
    // The model may have fewer degrees of freedom than when the choice was stored. With 3 stored
    // and 2 allowed, the count becomes 2 and the first two are restored. A stored variable that is
    // no longer a candidate is passed over.
    MinMaxSettings.NumIndependent = static_cast<int16_t>(std::min<int32_t>(MinMaxSettings.NumIndependent, DegreesOfFreedom));
    for (int32_t j = 0; j < MinMaxSettings.NumIndependent && j < MaxIndependentVariables; ++j) {
        const auto at = std::find(candidates_.begin(), candidates_.end(), MinMaxSettings.Independent[static_cast<std::size_t>(j)]);
        if (at != candidates_.end()) listBox2_->item(static_cast<int>(at - candidates_.begin()))->setSelected(true);
    }
}

int32_t MinMaxDlg::SelectedCount() const {
    int32_t count = 0;
    for (int i = 0; i < listBox2_->count(); ++i)
        if (listBox2_->item(i)->isSelected()) ++count;
    return count;
}

// Copies the variable indices without touching NumIndependent, which the callers set from
// SelectedCount beforehand. With candidates 4, 7, 9 and rows 0 and 2 selected, Independent starts
// with 4, 9. Entries beyond those keep their old values, so only the first NumIndependent count.
void MinMaxDlg::ReadIndependent() {
    int32_t k = 0;
    for (int i = 0; i < listBox2_->count() && k < MaxIndependentVariables; ++i)
        if (listBox2_->item(i)->isSelected()) MinMaxSettings.Independent[static_cast<std::size_t>(k++)] = candidates_[static_cast<std::size_t>(i)];
}

// A variable that becomes the objective can no longer be independent, so its row in the second
// list is deselected. The settings are not changed here; the next click in the second list or OK
// counts the selection afresh.
void MinMaxDlg::ListBox1Click() {
    const int row = listBox1_->currentRow();
    // The current row is -1 when nothing is current, and the second list can be shorter while the
    // lists are being filled.
    if (row < 0 || row >= listBox2_->count()) return;
    const int16_t objective = candidates_[static_cast<std::size_t>(row)];
    for (int32_t j = 0; j < MinMaxSettings.NumIndependent && j < MaxIndependentVariables; ++j)
        if (MinMaxSettings.Independent[static_cast<std::size_t>(j)] == objective) listBox2_->item(row)->setSelected(false);
}

void MinMaxDlg::ListBox2Click(QListWidgetItem* focused) {
    // The objective cannot be varied: refused first, so that refusing it never
    // costs another choice its place.
    const int objective = listBox1_->currentRow();
    if (objective >= 0 && objective < listBox2_->count() && listBox2_->item(objective)->isSelected()) {
        ThrottledBeep();
        listBox2_->item(objective)->setSelected(false);
    }
    MinMaxSettings.NumIndependent = static_cast<int16_t>(SelectedCount());
    if (MinMaxSettings.NumIndependent > DegreesOfFreedom) {
        // One more than the model allows: the earliest other selection gives way.
        for (int i = 0; i < listBox2_->count(); ++i) {
            // The search runs in list order, not in the order of clicking, and skips the row just
            // clicked so that the new choice survives. With 2 allowed, rows 0 and 1 selected and a
            // click on row 3, row 0 is dropped and rows 1 and 3 remain.
            QListWidgetItem* item = listBox2_->item(i);
            if (item->isSelected() && item != focused) {
                item->setSelected(false);
                break;
            }
        }
        MinMaxSettings.NumIndependent = static_cast<int16_t>(SelectedCount());
    }
    ReadIndependent();
}

// The editor is passed nothing from the dialog; ListBox2Click or OKBtnClick has stored the
// selection in MinMaxSettings by then.
void MinMaxDlg::BoundsBClick() { EditIndependentBounds(); }

// Not to be confused with QDialog's reject(), which closes the dialog.
void MinMaxDlg::Reject(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
    ThrottledBeep();
}

// Checks the fields in turn and stores each one as it passes. The first that fails gets the focus
// through Reject and ends the method, so accept() is reached only when all are good.
void MinMaxDlg::OKBtnClick() {
    // Mode off comes first so that every early return below leaves it off.
    SetMinMaxMode(false);
    if (tableMode_) {
        SolveTableOptions.UpdateGuesses = update_->isChecked() ? 1 : 0;
        // Without a table rows is 0, and then no first run can pass the test below.
        const int32_t rows = ParametricTable() ? ParametricTable()->Runs() : 0;
        int32_t first = 0, last = 0;
        bool ok = false;
        ParseIntegerText(Text(firstV_), first, ok);
        if (!ok || first < 1 || first > rows) return Reject(firstV_);
        // Stored before the last run is read, because that one is checked against it.
        FirstRun = first;
        ParseIntegerText(Text(lastV_), last, ok);
        if (!ok || last < FirstRun) return Reject(lastV_);
        // A last run beyond the table is cut back, not refused: with 10 rows, 3 to 25 becomes 3 to
        // 10. As FirstRun is at most rows, the range cannot turn empty.
        LastRun = std::min(last, rows);
    }
    MinMaxSettings.Maximize = minimize_->isChecked() ? 0 : 1;
    MinMaxSettings.Method = algorithm1_->isChecked() ? 1 : 2;
    int32_t calls = 0;
    bool ok = false;
    ParseIntegerText(Text(maxItV_), calls, ok);
    if (!ok) return Reject(maxItV_);
    // Kept in 32 bits and clamped: a large limit must not wrap into a negative one.
    MinMaxSettings.MaxIterations = ClampFunctionCallLimit(calls);
    const Extended tolerance = ParseValueText(Text(tolV_), ok);
    if (!ok) return Reject(tolV_);
    MinMaxSettings.Tolerance = tolerance;
    const int row = listBox1_->currentRow();
    if (row < 0) return;  // no candidate to choose
    MinMaxSettings.ObjectiveVar = candidates_[static_cast<std::size_t>(row)];
    MinMaxSettings.NumIndependent = static_cast<int16_t>(SelectedCount());
    // Too few variables is reported with a message instead of Reject, as there is no single edit
    // to send the user to.
    if (MinMaxSettings.NumIndependent < DegreesOfFreedom) {
        const std::string text = "Select " + std::to_string(DegreesOfFreedom) + " independent variable" +
                                 (DegreesOfFreedom > 1 ? "s" : "");
        ShowMessageDialog(text, mkError, false);
        return;
    }
    // Has to come before the bounds check, which takes no arguments and so cannot see the
    // selection in the list.
    ReadIndependent();
    DocumentSaved = 0;
    if (!IndependentBoundsSet()) {
        // Whatever the answer, the dialog stays open; Yes opens the bounds editor first.
        if (ShowMessageDialog(LoadMessageText(MsgSetIndependentBounds), mkQuestion, false) == platform::mrYes)
            BoundsBClick();
        return;  // OK checks again
    }
    SetMinMaxMode(true);
    accept();
}

void MinMaxDlg::CancelBtnClick() {
    SetMinMaxMode(false);
    reject();
}

// The dialog is modal to the active window and lives on the stack, so it is gone when the result
// is returned. What the user chose remains in MinMaxSettings.
int32_t RunMinMaxDialog() {
    MinMaxDlg dialog(false, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? platform::mrOK : platform::mrCancel;
}

void InstallQtMinMaxDialog() { SolveDispatchHooks.MinMaxDlg = RunMinMaxDialog; }

}  // namespace qel
