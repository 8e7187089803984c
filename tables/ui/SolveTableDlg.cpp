/*
 * Builds the form that picks a run range and three options for the Parametric table, and solves
 * the runs from OK. The constructor lays out the widgets and then fills them from the globals
 * FirstRun, LastRun and SolveTableOptions. OK parses both edits first and writes those globals
 * only when both pass, so a refused entry leaves them as they were. Cancel writes nothing.
 */
#include "tables/ui/SolveTableDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "core/text/TextNumbers.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"
#include "tables/SolveTable.h"

namespace qel {

// F1 in Solve Table opens this help page.

namespace {

QCheckBox* NamedBox(const char* name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

SolveTableDlg::SolveTableDlg(bool diagramInputs, QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::SolveTable);
    setWindowTitle(QStringLiteral("Solve Table"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* range = new QGridLayout;
    firstV_ = new QLineEdit(this);
    firstV_->setObjectName(QStringLiteral("FirstV"));
    lastV_ = new QLineEdit(this);
    lastV_->setObjectName(QStringLiteral("LastV"));
    range->addWidget(new QLabel(QStringLiteral("First Run"), this), 0, 0);
    range->addWidget(firstV_, 1, 0);
    range->addWidget(new QLabel(QStringLiteral("Last Run"), this), 0, 1);
    range->addWidget(lastV_, 1, 1);
    layout->addLayout(range);
    updateGuessBox_ = NamedBox("UpdateGuessBox", QStringLiteral("Update guess values"), this);
    stopOnWarningBox_ = NamedBox("StoponWarningBox", QStringLiteral("Stop if warning occurs"), this);
    useDiagramW_ = NamedBox("UseDiagramW", QStringLiteral("Use input from Diagram"), this);
    layout->addWidget(updateGuessBox_);
    layout->addWidget(stopOnWarningBox_);
    layout->addWidget(useDiagramW_);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    okBtn_ = buttons.ok;
    cancelBtn_ = buttons.cancel;
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes into the edits and boxes made above.
    FormActivate(diagramInputs);
}

void SolveTableDlg::FormActivate(bool diagramInputs) {
    firstV_->setText(QString::number(FirstRun));
    lastV_->setText(QString::number(LastRun));
    updateGuessBox_->setChecked(SolveTableOptions.UpdateGuesses != 0);
    // Without warnings shown there is no warning to stop at.
    const bool warnings = Preferences.ShowWarnings != 0;
    stopOnWarningBox_->setEnabled(warnings);
    // With warnings off the box is cleared as well as greyed, so OK then stores 0 in StopOnWarning
    // even if it was 1 before.
    stopOnWarningBox_->setChecked(warnings && SolveTableOptions.StopOnWarning != 0);
    // Without an input item the diagram has nothing to give the runs.
    useDiagramW_->setEnabled(diagramInputs);
    useDiagramW_->setChecked(diagramInputs && SolveTableOptions.UseDiagramInput != 0);
}

void SolveTableDlg::Reject(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
    ThrottledBeep();
}

void SolveTableDlg::OKBtnClick() {
    const int32_t runs = TableRows[ParametricTableKind];
    int32_t first = 0, last = 0;
    bool ok = false;
    ParseIntegerText(platform::ToWindows1252(firstV_->text()), first, ok);
    // In a table of 10 runs, 3 to 25 is stored as 3..10: a last run that is too large is cut, not
    // refused. 11 to 12 is refused at the first edit and 5 to 4 at the last. With no runs every
    // first run is refused.
    if (!ok || first < 1 || first > runs) return Reject(firstV_);
    ParseIntegerText(platform::ToWindows1252(lastV_->text()), last, ok);
    if (!ok || last < first) return Reject(lastV_);
    FirstRun = first;
    LastRun = std::min(last, runs);
    SolveTableOptions.UpdateGuesses = updateGuessBox_->isChecked() ? 1 : 0;
    SolveTableOptions.StopOnWarning = stopOnWarningBox_->isChecked() ? 1 : 0;
    SolveTableOptions.UseDiagramInput = useDiagramW_->isChecked() ? 1 : 0;
    // Recorded after the cut, so the macro line holds the range really solved, such as SolveTable
    // Rows=3..10.
    RecordMacroLine("SolveTable Rows=" + std::to_string(FirstRun) + ".." + std::to_string(LastRun));
    // Out of the way while the runs are solved: the progress dialog shows them.
    hide();
    // Only the equations are passed; the range and the options must already stand in the globals.
    RunSolveTable(EquationWindow().Text());
    // Set whatever came of the solve, as no result is looked at here.
    DocumentSaved = 0;
    accept();
}

}  // namespace qel
