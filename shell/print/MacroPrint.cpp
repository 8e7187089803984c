/*
 * Carries out the PRINT and PRINTSETUP lines of a macro and composes the line that records a
 * setup. PRINT reads its words twice: the first pass only checks them, so that a bad word stops
 * the command with no page printed, and the second prints each window through PrintWindowKind into
 * one job. Between the passes it settles where the pages go and whether that file may be written.
 * PRINTSETUP applies its items one by one as it reads them, so those before a refused item stay in
 * force.
 */
#include "shell/print/MacroPrint.h"

#include <memory>
#include "core/base/KeptFiles.h"
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"
#include "platform/PrintDevice.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/model/StalePlotLines.h"
#include "shell/macros/MacroText.h"
#include "shell/print/PrintRequest.h"
#include "tables/TableForm.h"
#include "windows/ChildWindow.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintTarget.h"

namespace qel {

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The field missing is null just for the kinds that Printable accepts unconditionally, so it is
// never read there. A new kind that Printable can turn down needs a text here.
struct TPrintItem {
    const char* prefix;
    int32_t kind;
    const char* word;     // logged
    const char* missing;  // %%1 of message 367 when it cannot be printed
};

// By the token's beginning; INT (the Integral table) as the Print dialog records it.
const TPrintItem Items[] = {
    {"DIAG", wkDiagram, " DIAG", nullptr},        {"EQU", wkEquations, " EQU", nullptr},
    {"FOR", wkFormatted, " FOR", nullptr},        {"SOL", wkSolution, " SOL", "Solution"},
    {"RES", wkResiduals, " RES", "Residuals"},    {"PAR", wkParametric, " PAR", "Parametric table"},
    {"LOOK", wkLookup, " LOOK", "Lookup table"},  {"ARR", wkArrays, " ARR", "Arrays table"},
    {"INT", wkIntegral, " INT", "Integral table"},
};

// The plot window a PLOT item names: a whole number 1 to 10, else 0.
int32_t PlotNumber(const std::string& text) {
    int32_t n = 0;
    bool ok = false;
    // Digits only, so a sign, a blank or a decimal point is turned down before parsing. "10" gives
    // 10; "0" and "11" give 0, which callers take as "no such window".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    ParseIntegerText(text, n, ok);
    return ok && n >= 1 && n <= PlotWindowCount ? n : 0;
}

// Solution and Residuals hang on the same flag, and the tables on having a form. Plot windows are
// not asked about here: the PLOT branch tests them itself.
bool Printable(int32_t kind) {
    switch (kind) {
        case wkSolution:
        case wkResiduals: return SolutionAvailable != 0;
        case wkParametric:
        case wkLookup:
        case wkArrays:
        case wkIntegral: return TableFormOf(TagToTableKind(kind)) != nullptr;
        default: return true;
    }
}

}  // namespace

void MacroPrintCommand(TMacroRun& run, const std::string& U) {
    std::string rest = U;
    // Takes the word PRINT itself off, leaving the window names.
    NextMacroToken(rest);
    if (TrimBlanks(rest).empty())
        return RefuseMacroLine("PRINT", "the windows to print (DIAG, EQU, FOR, SOL, RES, PAR, LOOK, ARR, INT, PLOT n)", U);
    // A window that cannot be printed, or a word that names none, stops the command
    // before anything prints.
    for (std::string check = rest; !check.empty();) {
        // Works on a copy, since the printing pass below needs rest untouched.
        const std::string token = NextMacroToken(check);
        if (StartsWith(token, "PLOT")) {
            // PLOT2 carries its number in the token; a bare PLOT takes the following token, so
            // "PLOT 2" uses up two. The printing pass must split them the same way.
            const std::string number = token.size() > 4 ? token.substr(4) : NextMacroToken(check);
            if (PlotNumber(number) == 0) {
                run.Log("Printing ");
                SetMessageParam(1, number);
                return SetError(ErrPlotWindowNumber);
            }
            // A window without a plot would print nothing in its place.
            if (!PlotWindow(PlotNumber(number))->HasPlot()) {
                run.Log("Printing ");
                SetMessageParam(1, number);
                return run.Refuse(LoadMessageText(ErrNoPlotInWindow));
            }
            continue;
        }
        const TPrintItem* named = nullptr;
        // No beginning in the table is the beginning of another, so at most one item matches and
        // the loop needs no break. Longer words pass as well: SOLUTION matches SOL.
        for (const TPrintItem& item : Items)
            if (StartsWith(token, item.prefix)) named = &item;
        if (!named) {
            run.Log("Printing ");
            return RefuseMacroWord(token, "PRINT", U);
        }
        if (!Printable(named->kind)) {
            run.Log("Printing ");
            SetMessageParam(1, named->missing);
            return SetError(ErrCannotPrintUnsolved);
        }
    }
    platform::Printers* printers = platform::CurrentPrinters();
    if (!printers) {
        MessageText = "Printing needs a display: " + TrimBlanks(U);
        ErrorCode = ErrComposedText;
        return;
    }
    MacroDocuments* documents = run.Host().Documents();
    const std::string documentFile = documents ? documents->DocumentFile() : std::string();
    std::string pdf;
    // An empty printer name means none is installed, and the pages go to a PDF. With a printer,
    // pdf stays empty, and that switches off every file check below.
    if (printers->CurrentPrinter().empty()) pdf = PdfFileForDocument(documentFile);
    std::string log = "Printing ";
    // A file the pages cannot go to is refused as a save refuses it, before printing.
    if (const std::optional<TFault> kept = pdf.empty() ? std::nullopt : KeptFileFault(platform::WriteFileName(pdf), pdf)) {
        run.Log(log);
        return RaiseFault(*kept);
    }
    // The name of its own a print of a model named .pdf takes never holds a file of the
    // user's: every one of them does.
    const bool ownName = !pdf.empty() && PrintsOverDocument(documentFile);
    if (ownName && PdfHoldsUsersFile(pdf)) {
        run.Log(log);
        return RaiseFault(TFault(ErrKeptFileNotWritten, {pdf, "a file of yours that no print wrote"}));
    }
    // Zero means the file can be written; another value is the reason, which FileWriteErrorText
    // turns into the message.
    if (const int refused = pdf.empty() ? 0 : CheckSaveTarget(pdf)) {
        run.Log(log);
        MessageText = FileWriteErrorText(pdf, refused);
        ErrorCode = ErrComposedText;
        return;
    }
    std::unique_ptr<platform::PrintDevice> device = printers->OpenDevice(pdf);
    TPrintJob job;
    job.PrintDocumentFile = documentFile;
    // Set before the job begins, and reset both when the start fails and after EndPrintJob. A new
    // early return between these points has to reset it too.
    Printing = 1;
    bool open = false;
    // An exception from the device and a plain false end alike, in the message below with the
    // device's own text when it has one.
    try {
        open = job.BeginPrintJob(*device, documentFile + " from " + run.Name(), 1);
    } catch (...) {
        open = false;
    }
    if (!open) {
        Printing = 0;
        MessageText = "Printer initialization failed" + (device->FailureText().empty() ? "" : ": " + device->FailureText());
        ErrorCode = ErrComposedText;
        run.Log(log);
        return;
    }
    std::vector<std::string> stale;
    // The words were checked above, so nothing is refused here. The log grows with each window:
    // "PRINT SOL PLOT 2" gives "Printing  SOL PLOT2".
    while (!rest.empty()) {
        const std::string token = NextMacroToken(rest);
        if (StartsWith(token, "PLOT")) {
            // PLOT2 (as the Print dialog records it) or PLOT 2: that window, when it holds a plot.
            const int32_t n = PlotNumber(token.size() > 4 ? token.substr(4) : NextMacroToken(rest));
            const TPlotWindow* plot = PlotWindow(n);
            if (plot && plot->HasPlot()) {
                PrintWindowKind(job, PlotWindowKind(n), run.Host().Editor());
                log += " PLOT" + std::to_string(n);
                job.AdvancePrintLines(1);
                // The page says so; the run's status must too.
                if (const std::string note = StalePlotLinesNote(*plot); !note.empty())
                    stale.push_back("Plot window " + std::to_string(n) + ": " + note);
            }
            continue;
        }
        for (const TPrintItem& item : Items) {
            if (!StartsWith(token, item.prefix)) continue;
            PrintWindowKind(job, item.kind, run.Host().Editor());
            log += item.word;
            job.AdvancePrintLines(1);
            break;
        }
    }
    const bool written = job.EndPrintJob(false);
    Printing = 0;
    // Only a finished PDF under the substitute name is marked as printed pages.
    if (written && ownName) MarkPrintedPages(pdf);
    if (!pdf.empty()) log += "  to " + pdf;
    if (ownName) log += " (" + documentFile + " is the model itself)";
    run.Log(log);
    // An error already set while the windows printed is more exact than this general message and
    // is kept.
    if (!written && ErrorCode <= 0) {
        MessageText = "The print could not be finished" + (device->FailureText().empty() ? "." : ": " + device->FailureText());
        ErrorCode = ErrComposedText;
        return;
    }
    // The notes were held back so that they follow the log line of the print.
    for (const std::string& note : stale) run.ReportMessage(note);
}

void MacroPrintSetupCommand(TMacroRun& run, const std::string& line) {
    platform::Printers* printers = platform::CurrentPrinters();
    // Items are matched in upper case, while the printer's name is cut from line, which keeps its
    // case.
    std::string rest = MacroUpper(line);
    NextMacroToken(rest);
    while (!rest.empty() && ErrorCode <= 0) {
        const std::string item = NextMacroToken(rest);
        if (item == "PRINTER") {
            // The name as written, between the quotes, cut before " ON ".
            const std::size_t open = line.find('\'');
            // The closing quote is looked for only after an opening one. When it is missing, the
            // length computed below runs past the end and substr takes the remainder of the line.
            const std::size_t close = open == std::string::npos ? open : line.find('\'', open + 1);
            std::string name = open == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
            // 'Office ON LPT1' becomes Office. The place is found in an upper-cased copy, so " on
            // " cuts as well.
            if (const std::size_t on = MacroUpper(name).find(" ON "); on != std::string::npos) name.resize(on);
            std::string chosen;
            // Compared without regard to case, but the installed spelling is what gets passed on.
            if (printers)
                for (const std::string& p : printers->Names())
                    if (MacroUpper(p) == MacroUpper(name)) chosen = p;
            if (printers) printers->SetCurrentPrinter(chosen);  // none: the default printer
            // The pages go elsewhere than the line named: said, and the run goes on.
            if (printers && chosen.empty() && !TrimBlanks(name).empty())
                run.ReportMessage("There is no printer named '" + name + "': the default printer is used.");
            // Skip the name's tokens.
            const std::size_t first = rest.find('\'');
            const std::size_t last = first == std::string::npos ? first : rest.find('\'', first + 1);
            // Dropping everything through the second quote keeps words inside the name, such as
            // COPIES, from being read as items.
            if (last != std::string::npos) rest.erase(0, last + 1);
        } else if (item == "ORIENTATION") {
            const std::string orientation = NextMacroToken(rest);
            if (orientation != "PORTRAIT" && orientation != "LANDSCAPE") return RefuseMacroWord(orientation, "PRINTSETUP", line);
            // Without printers the value is still checked, so a wrong line is refused on any
            // machine.
            if (printers) printers->SetLandscapeOrientation(orientation == "LANDSCAPE");
        } else if (item == "COPIES") {
            int32_t copies = 0;
            const std::string count = NextMacroToken(rest);
            if (!MacroInteger(count, copies)) return;
            if (copies < 1) return RefuseMacroWord(count, "PRINTSETUP", line);
            if (printers) printers->SetCopies(copies);
        } else {
            return RefuseMacroWord(item, "PRINTSETUP", line);
        }
    }
}

// The line must be one that MacroPrintSetupCommand accepts, and that refuses counts below 1.
// Printer Office, landscape and 0 copies give PRINTSETUP  PRINTER='Office'  ORIENTATION=LANDSCAPE
// COPIES=1.
std::string PrintSetupMacroLine(const std::string& printer, bool landscape, int32_t copies) {
    return "PRINTSETUP  PRINTER='" + printer + "'" + (landscape ? "  ORIENTATION=LANDSCAPE" : "  ORIENTATION=PORTRAIT") +
           "  COPIES=" + std::to_string(copies < 1 ? 1 : copies);
}

}  // namespace qel
