// The Print dialog: the printer (or a PDF file), the windows to print, page breaks,
// colour and copies; Print runs the job with the progress box, Preview shows it page
// by page. And the Print Setup dialog: printer, orientation and copies.
#pragma once
#include <QDialog>
#include <map>
#include "core/base/ShellServices.h"
#include "shell/print/PrintDialogModel.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace qel {

class PrintDlg : public QDialog {
    Q_OBJECT
public:
    PrintDlg(EquationWindowServices& editor, const std::string& documentFile, QWidget* parent = nullptr);
    QCheckBox* BoxOf(int32_t kind) const;
    // Beside the Diagram box: chooses the diagram windows to print.
    QPushButton* DiagramWindowsButton() const { return diagramWindows_; }
    // The caption of the combo box's entry that prints to a PDF file.
    static QString PdfEntry() { return QStringLiteral("PDF file"); }
    // The PDF file the next print goes to, instead of asking for one.
    void SetPdfFile(const std::string& file) { pdfFile_ = file; }
    void Print();
    void Preview();
    int32_t PagesPreviewed() const { return pagesPreviewed_; }

private:
    TPrintRequest Chosen();
    void Activate();
    // The windows button works while the Diagram box is checked and the diagram has
    // child windows.
    void ShowDiagramWindowsButton();
    // The choice of diagram windows; false when it was cancelled.
    bool AskDiagramWindows();

    EquationWindowServices& editor_;
    std::string documentFile_;
    TPrintDialogModel model_;
    std::map<int32_t, QCheckBox*> boxes_;
    QComboBox* printers_ = nullptr;
    QCheckBox* pageBreaks_ = nullptr;
    QCheckBox* color_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QPushButton* diagramWindows_ = nullptr;
    std::string pdfFile_;
    int32_t pagesPreviewed_ = 0;
};

class PrintSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit PrintSetupDlg(QWidget* parent = nullptr);
    void Apply();

private:
    QComboBox* printers_ = nullptr;
    QComboBox* orientation_ = nullptr;
    QSpinBox* copies_ = nullptr;
};

// File Print and File Print Setup.
void PrintMenuCommand(QWidget* parent, EquationWindowServices& editor, const std::string& documentFile);
void PrintSetupMenuCommand(QWidget* parent);

}  // namespace qel
