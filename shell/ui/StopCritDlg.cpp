/*
 * Shows the tolerance settings on two tabs and passes what the user entered to the model, which
 * decides whether it is accepted. Show fills the widgets from a ToleranceEntries and Taken reads
 * them back into one, so the two must cover the same fields. OK and Store both send Taken to the
 * model; a refused entry comes back as a ToleranceEntry, and ReturnTo leads the user to its field.
 * Every close through accept or reject passes done, which remembers the open tab for the next
 * dialog.
 */
#include "shell/ui/StopCritDlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "shell/MainFrameState.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StoreButtonRow.h"

namespace qel {

namespace {

QLineEdit* NamedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QSpinBox* NamedSpin(const char* name, int low, int high, int step, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The spin box clamps to this range, so a value set from outside it is shown, and later read
    // back, as the nearest limit.
    spin->setRange(low, high);
    spin->setSingleStep(step);
    return spin;
}

// The model's strings are Windows-1252 and Qt's are Unicode; the argument type picks the direction
// of the conversion.
QString Text(const std::string& text) { return platform::FromWindows1252(text); }
std::string Text(const QLineEdit* edit) { return platform::ToWindows1252(edit->text()); }

}  // namespace

StopCritDlg::StopCritDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StopCritDlg"));
    setWindowTitle(QStringLiteral("Tolerances"));
    SetHelpTopic(this, HelpTopic::Tolerances);
    // CustomizeWindowHint turns off the default title bar buttons, and only the title is asked for
    // again. The flags are set here, before the dialog is shown, because changing them on a
    // visible window hides it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    layout->addWidget(pages_);

    auto* stopPage = new QWidget(pages_);
    auto* stopLayout = new QVBoxLayout(stopPage);
    auto* stopGroup = new QGroupBox(QStringLiteral("Stop Criteria Parameters"), stopPage);
    auto* stopForm = new QFormLayout(stopGroup);
    iters_ = NamedEdit("Iters", stopGroup);
    relResid_ = NamedEdit("RelResid", stopGroup);
    chgVars_ = NamedEdit("ChgVars", stopGroup);
    elapsed_ = NamedEdit("Elapsed", stopGroup);
    stopForm->addRow(QStringLiteral("No. of Iterations > "), iters_);
    stopForm->addRow(QStringLiteral("Relative Residuals < "), relResid_);
    stopForm->addRow(QStringLiteral("Change in Variables < "), chgVars_);
    stopForm->addRow(QStringLiteral("Elapsed Time (sec) > "), elapsed_);
    stopLayout->addWidget(stopGroup);
    stopLayout->addStretch();
    pages_->addTab(stopPage, QStringLiteral("Stop Criteria"));

    auto* stepPage = new QWidget(pages_);
    auto* stepLayout = new QVBoxLayout(stepPage);
    auto* choice = new QGridLayout;
    fixedRB_ = new QRadioButton(QStringLiteral("Use fixed step size with"), stepPage);
    fixedRB_->setObjectName(QStringLiteral("FixedRB"));
    variableRB_ = new QRadioButton(QStringLiteral("Vary step at intervals of "), stepPage);
    variableRB_->setObjectName(QStringLiteral("VariableRB"));
    fixedEdit_ = NamedSpin("FixedEdit", FixedStepsLow, FixedStepsHigh, 10, stepPage);
    intervalEdit_ = NamedSpin("IntervalEdit", IntervalLow, IntervalHigh, 1, stepPage);
    choice->addWidget(fixedRB_, 0, 0);
    choice->addWidget(fixedEdit_, 0, 1);
    choice->addWidget(new QLabel(QStringLiteral("steps"), stepPage), 0, 2);
    choice->addWidget(variableRB_, 1, 0);
    choice->addWidget(intervalEdit_, 1, 1);
    choice->addWidget(new QLabel(QStringLiteral("steps"), stepPage), 1, 2);
    stepLayout->addLayout(choice);
    stepGroup_ = new QGroupBox(QStringLiteral("Automatic Step Size Selection Parameters"), stepPage);
    auto* stepForm = new QFormLayout(stepGroup_);
    minEdit_ = NamedSpin("MinEdit", MinStepsLow, MinStepsHigh, 5, stepGroup_);
    maxEdit_ = NamedSpin("MaxEdit", MaxStepsLow, MaxStepsHigh, 25, stepGroup_);
    halveEdit_ = NamedEdit("HalveEdit", stepGroup_);
    doubleEdit_ = NamedEdit("DoubleEdit", stepGroup_);
    stepForm->addRow(QStringLiteral("Minimum number of steps"), minEdit_);
    stepForm->addRow(QStringLiteral("Maximum number of steps"), maxEdit_);
    stepForm->addRow(QStringLiteral("Reduce step if rel. error >"), halveEdit_);
    stepForm->addRow(QStringLiteral("Increase step if rel. error <"), doubleEdit_);
    stepLayout->addWidget(stepGroup_);
    stepLayout->addStretch();
    pages_->addTab(stepPage, QStringLiteral("Integration"));
    // One connection is enough: the two radio buttons share a parent and exclude each other, so
    // choosing the variable step also toggles this one off.
    connect(fixedRB_, &QRadioButton::toggled, this, [this] { FixStepControls(); });

    const OkStoreCancelButtons buttons = AddOkStoreCancelRow(this, layout);
    ok_ = buttons.ok;
    store_ = buttons.store;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(store_, &QPushButton::clicked, this, [this] { StoreClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

    // Must follow the creation of all the fields, since Show writes to each of them without a null
    // check.
    Show(model_.Entries());
    // Any remembered value other than 1 opens the first tab.
    pages_->setCurrentIndex(TolerancesPage == 1 ? 1 : 0);
}

// Maps an entry to its line edit. Entries without one, such as MaxSteps, which has a spin box, or
// None, give null, and ReturnTo relies on that.
QLineEdit* StopCritDlg::Edit(ToleranceEntry entry) const {
    switch (entry) {
        case ToleranceEntry::Iterations: return iters_;
        case ToleranceEntry::RelResidual: return relResid_;
        case ToleranceEntry::VarChange: return chgVars_;
        case ToleranceEntry::Elapsed: return elapsed_;
        case ToleranceEntry::Halve: return halveEdit_;
        case ToleranceEntry::Increase: return doubleEdit_;
        default: return nullptr;
    }
}

void StopCritDlg::Show(const ToleranceEntries& e) {
    iters_->setText(Text(e.iterations));
    relResid_->setText(Text(e.relResidual));
    chgVars_->setText(Text(e.varChange));
    elapsed_->setText(Text(e.elapsed));
    (e.fixed ? fixedRB_ : variableRB_)->setChecked(true);
    fixedEdit_->setValue(e.fixedSteps);
    intervalEdit_->setValue(e.interval);
    minEdit_->setValue(e.minSteps);
    maxEdit_->setValue(e.maxSteps);
    halveEdit_->setText(Text(e.halve));
    doubleEdit_->setText(Text(e.increase));
    // Needed besides the toggled signal: in a new dialog the fixed button starts unchecked, so
    // showing variable steps does not toggle it, and the fixed spin box would stay enabled.
    FixStepControls();
}

// Reads every field whichever step mode is chosen, so values in disabled or hidden fields are
// passed on as well.
ToleranceEntries StopCritDlg::Taken() const {
    ToleranceEntries e;
    e.iterations = Text(iters_);
    e.relResidual = Text(relResid_);
    e.varChange = Text(chgVars_);
    e.elapsed = Text(elapsed_);
    e.fixed = fixedRB_->isChecked();
    e.fixedSteps = fixedEdit_->value();
    e.interval = intervalEdit_->value();
    e.minSteps = minEdit_->value();
    e.maxSteps = maxEdit_->value();
    e.halve = Text(halveEdit_);
    e.increase = Text(doubleEdit_);
    return e;
}

void StopCritDlg::FixStepControls() {
    const bool fixed = fixedRB_->isChecked();
    fixedEdit_->setEnabled(fixed);
    intervalEdit_->setEnabled(!fixed);
    // Hiding the group keeps the values in its fields, so switching to a fixed step and back loses
    // nothing.
    stepGroup_->setVisible(!fixed);
}

// Handles line edits and the one spin box that can be returned to. For Halve, Edit gives
// halveEdit_, the second tab opens and its text is selected. For MaxSteps, Edit gives null,
// maxEdit_ takes its place and the last branch selects its number. Other entries without a field
// leave the dialog as it is.
void StopCritDlg::ReturnTo(ToleranceEntry entry) {
    QWidget* widget = Edit(entry);
    if (entry == ToleranceEntry::MaxSteps) widget = maxEdit_;
    if (!widget) return;
    // The four stop criteria are on tab 0 and the remaining entries on tab 1. The tab is switched
    // before the focus moves, so that the field is visible when it gets it.
    pages_->setCurrentIndex(entry == ToleranceEntry::Iterations || entry == ToleranceEntry::RelResidual ||
                                    entry == ToleranceEntry::VarChange || entry == ToleranceEntry::Elapsed
                                ? 0
                                : 1);
    widget->setFocus();
    if (QLineEdit* edit = Edit(entry)) edit->selectAll();
    else maxEdit_->selectAll();
}

void StopCritDlg::OKBtnClick() {
    // OK has no defaults file to wait for, so written is passed as true and only a refused entry
    // keeps the dialog open.
    CloseUnlessRefused(this, model_.Ok(Taken()), true, [this](ToleranceEntry e) { ReturnTo(e); });
}

void StopCritDlg::StoreClick() {
    bool written = false;
    // Store sets written through a reference, so it runs in its own statement before written is
    // passed on. A refusal returns to the field, a failed write leaves the dialog open, and
    // success closes it.
    const ToleranceEntry refused = model_.Store(Taken(), written);
    CloseUnlessRefused(this, refused, written, [this](ToleranceEntry e) { ReturnTo(e); });
}

// The Cancel button and Escape both arrive here, so the model is told once, before the base class
// closes the dialog through done.
void StopCritDlg::reject() {
    model_.Cancel();
    QDialog::reject();
}

void StopCritDlg::done(int result) {
    // Kept outside the dialog, because TolerancesCommand builds a new one for each use.
    TolerancesPage = pages_->currentIndex();
    QDialog::done(result);
}

void TolerancesCommand(MainFrame& frame) {
    if (RefuseWhileCalculating()) return;
    StopCritDlg dialog(&frame);
    dialog.exec();
}

}  // namespace qel
