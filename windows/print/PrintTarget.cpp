#include "windows/print/PrintTarget.h"

#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "windows/print/PrintJob.h"

namespace qel {

namespace {

// The document's path without its extension.
std::string StemOf(const std::string& documentFile) {
    const std::size_t slash = documentFile.find_last_of('/');
    const std::size_t dot = documentFile.find_last_of('.');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return extension ? documentFile.substr(0, dot) : documentFile;
}

}  // namespace

std::string PdfFileForDocument(const std::string& documentFile) {
    if (documentFile.empty()) return "Untitled.pdf";
    // A model kept in a file ending in .pdf (any case), or reached through name.pdf
    // (a link to it), is never printed over: its pages get a name of their own.
    if (PrintsOverDocument(documentFile)) return StemOf(documentFile) + "_printed.pdf";
    return StemOf(documentFile) + ".pdf";
}

bool PrintsOverDocument(const std::string& documentFile) {
    if (documentFile.empty()) return false;
    const std::string stem = StemOf(documentFile);
    if (UpperCaseAscii(documentFile.substr(stem.size())) == ".PDF") return true;
    return platform::SameFile(platform::WriteFileName(stem + ".pdf"), documentFile);
}

std::string AskPdfFile(const std::string& documentFile) {
    platform::FileDialogRequest request;
    request.title = "Print to PDF file";
    request.filter = "PDF file (*.pdf)|*.pdf";
    request.defaultExtension = "pdf";
    request.fileName = PdfFileForDocument(documentFile);
    request.overwritePrompt = true;
    const auto chosen = platform::Files().SaveFile(request);
    return chosen && !chosen->files.empty() ? chosen->files.front() : std::string();
}

std::unique_ptr<platform::PrintDevice> OpenPrintTarget() {
    platform::Printers* printers = platform::CurrentPrinters();
    if (!printers) {
        ShowMessageDialog("Printer initialization failed", mkError, true);
        return nullptr;
    }
    if (!printers->CurrentPrinter().empty()) return printers->OpenDevice({});
    const std::string pdf = AskPdfFile(MainWindow().DocumentFile());
    return pdf.empty() ? nullptr : printers->OpenDevice(pdf);
}

bool RunSelectionPrintJob(const std::function<void(TPrintJob&)>& body) {
    if (Printing) return false;
    std::unique_ptr<platform::PrintDevice> device = OpenPrintTarget();
    if (!device) return false;
    TPrintJob job;
    job.PrintDocumentFile = MainWindow().DocumentFile();
    Printing = 1;
    bool open = false;
    try {
        open = job.BeginPrintJob(*device, job.PrintDocumentFile.empty() ? "(Untitled)" : job.PrintDocumentFile, 1);
    } catch (...) {
        ShowMessageDialog(LoadMessageText(ErrPrinterException), mkError, true);
    }
    if (!open) {
        Printing = 0;
        return false;
    }
    body(job);
    const bool ended = job.EndPrintJob(job.PrintAbortState >= 2);
    Printing = 0;
    if (!ended) {
        const std::string why = device->FailureText();
        ShowMessageDialog(LoadMessageText(ErrPrinterException) + (why.empty() ? "" : "\n\n" + why), mkError, true);
    }
    return ended;
}

}  // namespace qel
