#include "windows/print/PrintTarget.h"

#include <sys/stat.h>

#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/TextCase.h"
#include "platform/FileMarks.h"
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

// The mark a print leaves on the pages it wrote under a name of its own choosing: a
// later print may replace them, never a file of the user's that has that name.
const char* const PrintedPagesMark = "printed-pages";

// Names tried for the pages of a model that is itself name.pdf: name_printed.pdf,
// then name_printed2.pdf up to this.
constexpr int LastPrintedNumber = 9;

}  // namespace

std::string PdfFileForDocument(const std::string& documentFile) {
    if (documentFile.empty()) return "Untitled.pdf";
    // A model kept in a file ending in .pdf (any case), or reached through name.pdf
    // (a link to it), is never printed over: its pages get a name of their own, one
    // that holds no file of the user's (the first one when all of them do, which a
    // print then refuses).
    if (PrintsOverDocument(documentFile)) {
        const std::string stem = StemOf(documentFile);
        for (int k = 1; k <= LastPrintedNumber; ++k) {
            const std::string name = stem + "_printed" + (k > 1 ? std::to_string(k) : std::string()) + ".pdf";
            if (!PdfHoldsUsersFile(name)) return name;
        }
        return stem + "_printed.pdf";
    }
    return StemOf(documentFile) + ".pdf";
}

namespace {

// The file's size and time of its last change: a file written since the print marked
// it (even in place, which keeps the mark) no longer matches.
std::string PagesStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

bool PdfHoldsUsersFile(const std::string& pdf) {
    const std::string path = platform::WriteFileName(pdf);
    if (!platform::PathExists(path)) return false;
    const std::string mark = platform::FileMark(path, PrintedPagesMark);
    return mark.empty() || mark != PagesStamp(path);
}

void MarkPrintedPages(const std::string& pdf) {
    const std::string path = platform::WriteFileName(pdf);
    if (const std::string stamp = PagesStamp(path); !stamp.empty()) platform::SetFileMark(path, PrintedPagesMark, stamp);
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
