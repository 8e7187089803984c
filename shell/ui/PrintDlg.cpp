/*
 * Collects what to print and how, and hands it to RunPrintJob as one request. The check boxes
 * mirror the model's boxes: they are filled from the model on opening and after a preview, and
 * each toggle is written back at once. Print and Preview build the request the same way and differ
 * in the device, which is a printer or PDF file for one and a preview window for the other. Both
 * settle the diagram windows first, and neither starts while Printing is set. The setup dialog
 * changes no printer setting until Apply runs.
 */
#include "shell/ui/PrintDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include "core/base/MacroRecorder.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramModel.h"
#include "platform/Platform.h"
#include "platform/qt/QtPrintDevice.h"
#include "shell/print/MacroPrint.h"
#include "shell/ui/LookupFileDlg.h"
#include "shell/ui/PrintPreview.h"
#include "shell/ui/PrintProgress.h"
#include "windows/ChildWindow.h"
#include "windows/print/PrintTarget.h"

namespace qel {

// F1 in Print Setup opens this help page.

PrintDlg::PrintDlg(EquationWindowServices& editor, const std::string& documentFile, QWidget* parent)
    : QDialog(parent), editor_(editor), documentFile_(documentFile) {
    setObjectName(QStringLiteral("PrintDlg"));
    setWindowTitle(QStringLiteral("Print"));
    SetHelpTopic(this, HelpTopic::Printing);
    auto* layout = new QVBoxLayout(this);
    auto* printerRow = new QFormLayout;
    printers_ = new QComboBox(this);
    printers_->setObjectName(QStringLiteral("PrinterListBox"));
    printerRow->addRow(QStringLiteral("Printer:"), printers_);
    layout->addLayout(printerRow);

    auto* windows = new QGroupBox(QStringLiteral("Windows"), this);
    auto* grid = new QGridLayout(windows);
    auto* plots = new QGroupBox(QStringLiteral("Plot Window"), this);
    auto* plotGrid = new QGridLayout(plots);
    int row = 0;
    for (const TPrintBox& box : model_.Boxes()) {
        auto* check = new QCheckBox(QString::fromStdString(box.Caption), this);
        boxes_[box.Kind] = check;
        if (IsPlotKind(box.Kind)) {
            // Plot boxes fill rows of five, counted from kind 9: kind 15 gives n = 6, which is row
            // 1, column 1.
            const int n = box.Kind - 9;
            plotGrid->addWidget(check, n / 5, n % 5);
        } else if (box.Kind == wkDiagram) {
            // The Diagram box with its button that chooses the diagram windows.
            auto* pair = new QHBoxLayout;
            pair->addWidget(check);
            diagramWindows_ = new QPushButton(QStringLiteral("Windows..."), this);
            diagramWindows_->setObjectName(QStringLiteral("DiagramWindowsBtn"));
            diagramWindows_->setToolTip(QStringLiteral("Choose the diagram windows to print"));
            pair->addWidget(diagramWindows_);
            pair->addStretch();
            // row counts the boxes outside the plot group, not grid rows: box 3 lands in grid row
            // 1, column 1. Both branches must advance it, or two boxes would share a cell.
            grid->addLayout(pair, row / 2, row % 2);
            ++row;
        } else {
            grid->addWidget(check, row / 2, row % 2);
            ++row;
        }
        // The kind is captured by value and the box looked up again at each toggle, so the handler
        // holds no reference to the loop's box.
        connect(check, &QCheckBox::toggled, this, [this, kind = box.Kind](bool on) {
            if (TPrintBox* b = model_.Box(kind)) b->Checked = on;
            ShowDiagramWindowsButton();
        });
    }
    // Checked by the user (not by the dialog's own setting), the Lookup box asks which
    // of the lookup files in memory print with the table.
    connect(boxes_[wkLookup], &QCheckBox::clicked, this, [this](bool on) {
        // With no lookup files in memory there is nothing to ask. The result of exec is not used,
        // so cancelling the choice leaves the box checked.
        if (!on || !LookupFiles) return;
        LookupFileDlg choose(this);
        choose.exec();
    });
    // Checked by the user, the Diagram box asks which diagram windows print when the
    // diagram has child windows (its button asks again); without them it prints the
    // main diagram window.
    connect(boxes_[wkDiagram], &QCheckBox::clicked, this, [this](bool on) {
        // Qt emits toggled before clicked, so the model already holds the new check state when it
        // is asked here.
        if (on && model_.DiagramWindowsToAsk()) AskDiagramWindows();
    });
    connect(diagramWindows_, &QPushButton::clicked, this, [this] { AskDiagramWindows(); });
    layout->addWidget(windows);
    layout->addWidget(plots);

    auto* options = new QHBoxLayout;
    pageBreaks_ = new QCheckBox(QStringLiteral("Page breaks"), this);
    color_ = new QCheckBox(QStringLiteral("Print in color"), this);
    copies_ = new QSpinBox(this);
    copies_->setRange(1, 999);
    options->addWidget(pageBreaks_);
    options->addWidget(color_);
    options->addWidget(new QLabel(QStringLiteral("Copies:"), this));
    options->addWidget(copies_);
    layout->addLayout(options);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("OKBtn"));
    print->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QPushButton* preview = buttons->addButton(QStringLiteral("Preview"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("PreviewButton"));
    layout->addWidget(buttons);
    connect(print, &QPushButton::clicked, this, &PrintDlg::Print);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(preview, &QPushButton::clicked, this, &PrintDlg::Preview);
    // Must come last: it fills the controls made above.
    Activate();
}

// Gives null for a kind without a box. The lookup uses find because operator[] would add a null
// entry to the map, and could not be called in a const method.
QCheckBox* PrintDlg::BoxOf(int32_t kind) const {
    const auto found = boxes_.find(kind);
    return found == boxes_.end() ? nullptr : found->second;
}

// Runs from the constructor and again after a preview, so the printer list is cleared first;
// otherwise its names would appear twice.
void PrintDlg::Activate() {
    printers_->clear();
    if (platform::Printers* printers = platform::CurrentPrinters()) {
        for (const std::string& name : printers->Names()) printers_->addItem(QString::fromStdString(name));
        // The search runs before the PDF entry is added, so it can match only real printers. When
        // it finds none it gives -1 and the last entry, the PDF one, is selected: with two
        // printers that is index 2 of 3.
        const int current = printers_->findText(QString::fromStdString(printers->CurrentPrinter()));
        printers_->addItem(PdfEntry());
        printers_->setCurrentIndex(current >= 0 ? current : printers_->count() - 1);
    }
    model_.Activate();
    for (const TPrintBox& box : model_.Boxes()) {
        QCheckBox* check = boxes_[box.Kind];
        // Keeps setChecked from emitting toggled, which would write back into the model while its
        // boxes are being read. As the handler stays silent, the windows button is refreshed by
        // hand at the end.
        const QSignalBlocker quiet(check);
        check->setText(QString::fromStdString(box.Caption));
        check->setEnabled(box.Enabled);
        check->setChecked(box.Checked);
    }
    copies_->setValue(1);
    color_->setChecked(Preferences.PrintInColor != 0);
    ShowDiagramWindowsButton();
}

void PrintDlg::ShowDiagramWindowsButton() {
    const QCheckBox* box = BoxOf(wkDiagram);
    // The button is created partway through the constructor's loop, so it can still be null if a
    // box toggles before that.
    if (!diagramWindows_) return;
    diagramWindows_->setEnabled(box && box->isEnabled() && box->isChecked() && !diagram::Diagram().HotAreas.empty());
}

// The model is told only of an accepted choice. On false, Print and Preview stop before building a
// request.
bool PrintDlg::AskDiagramWindows() {
    LookupFileDlg choose(this, LookupFileDlg::Mode::DiagramWindows);
    if (choose.exec() != QDialog::Accepted) return false;
    model_.DiagramWindowsAsked();
    return true;
}

// Also stores the colour choice in Preferences, so it outlasts this request, and the Activate
// after a preview reads the same value back.
TPrintRequest PrintDlg::Chosen() {
    Preferences.PrintInColor = color_->isChecked() ? 1 : 0;
    return model_.Request(pageBreaks_->isChecked(), copies_->value(), documentFile_);
}

// Each early return leaves the dialog open with nothing printed. The order matters: questions that
// can be cancelled come first, then the printer is made current, and only then is the device
// opened.
void PrintDlg::Print() {
    if (Printing) return;
    // Which of the diagram's windows print is asked before anything prints; Cancel
    // there returns to this dialog.
    if (model_.DiagramWindowsToAsk() && !AskDiagramWindows()) return;
    platform::Printers* printers = platform::CurrentPrinters();
    if (!printers) return;
    std::string pdf;
    if (printers_->currentText() == PdfEntry()) {
        // A file given through SetPdfFile wins over asking. An empty answer from AskPdfFile ends
        // the attempt.
        pdf = pdfFile_;
        if (pdf.empty()) pdf = AskPdfFile(documentFile_);
        if (pdf.empty()) return;
    } else {
        // OpenDevice receives only the PDF name, so a chosen printer has to be made current
        // beforehand. Printing to PDF leaves the current printer as it was.
        printers->SetCurrentPrinter(printers_->currentText().toStdString());
    }
    const TPrintRequest request = Chosen();
    std::unique_ptr<platform::PrintDevice> device = printers->OpenDevice(pdf);
    PrintProgressBox progress(this);
    progress.show();
    progress.activateWindow();
    progress.setFocus();
    std::string printed;
    // The job gets a way to ask whether the user has aborted, and fills printed, from which the
    // macro line is made.
    const bool done = RunPrintJob(*device, request, editor_, [&] { return progress.Aborted(); }, printed);
    progress.hide();
    // Recorded whether or not the job finished; only a finished job closes the dialog.
    RecordMacroLine(TPrintDialogModel::MacroLine(printed));
    if (done) accept();
}

// Needs no printer and records no macro line. The job gets no abort test, because the preview
// window reports the user's decision at the end of each page instead.
void PrintDlg::Preview() {
    if (Printing) return;
    if (model_.DiagramWindowsToAsk() && !AskDiagramWindows()) return;
    TPrintRequest request = Chosen();
    request.Preview = true;
    PreviewPrintDevice device(this);
    std::string printed;
    RunPrintJob(device, request, editor_, {}, printed);
    // Read here because the device, and its count with it, is gone when this method returns.
    pagesPreviewed_ = device.PagesShown();
    Activate();
    // The dialog stays open after the preview: in front, where the user left it.
    raise();
    activateWindow();
}

PrintSetupDlg::PrintSetupDlg(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::Printing);
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(QStringLiteral("Print Setup"));
    auto* form = new QFormLayout(this);
    printers_ = new QComboBox(this);
    orientation_ = new QComboBox(this);
    orientation_->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    copies_ = new QSpinBox(this);
    copies_->setRange(1, 999);
    form->addRow(QStringLiteral("Printer:"), printers_);
    form->addRow(QStringLiteral("Orientation:"), orientation_);
    form->addRow(QStringLiteral("Copies:"), copies_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (platform::Printers* printers = platform::CurrentPrinters()) {
        for (const std::string& name : printers->Names()) printers_->addItem(QString::fromStdString(name));
        // A name that is not in the list changes nothing, so the first printer stays selected.
        printers_->setCurrentText(QString::fromStdString(printers->CurrentPrinter()));
        orientation_->setCurrentIndex(printers->LandscapeOrientation() ? 1 : 0);
        copies_->setValue(printers->Copies());
    }
    // This text is only a placeholder, not a printer name; Apply must not pass it on.
    if (printers_->count() == 0) printers_->addItem(QStringLiteral("(no printer installed: prints go to PDF files)"));
    printers_->setEnabled(printers_->count() > 0);
}

void PrintSetupDlg::Apply() {
    platform::Printers* printers = platform::CurrentPrinters();
    if (!printers) return;
    const bool landscape = orientation_->currentIndex() == 1;
    // With no printers installed the combo box holds the placeholder, so the name is left empty
    // and no printer is selected. Orientation and copies are still set.
    const std::string name = printers->Names().empty() ? std::string() : printers_->currentText().toStdString();
    if (!name.empty()) printers->SetCurrentPrinter(name);
    printers->SetLandscapeOrientation(landscape);
    printers->SetCopies(copies_->value());
    // The macro line takes the printer and copies as read back after the change, and is skipped
    // when there is no current printer.
    if (!printers->CurrentPrinter().empty())
        RecordMacroLine(PrintSetupMacroLine(printers->CurrentPrinter(), landscape, printers->Copies()));
}

// The check runs before the dialog is built, because the constructor already fills the boxes from
// the model.
void PrintMenuCommand(QWidget* parent, EquationWindowServices& editor, const std::string& documentFile) {
    CheckBeforePrinting(editor);
    PrintDlg dialog(editor, documentFile, parent);
    dialog.exec();
}

void PrintSetupMenuCommand(QWidget* parent) {
    PrintSetupDlg dialog(parent);
    // Apply reads the controls after exec has returned, which works because the dialog lives until
    // the end of this function.
    if (dialog.exec() == QDialog::Accepted) dialog.Apply();
}

}  // namespace qel
